/*
 * The terminal server library: the 34 operations the price server calls, the
 * table of connected terminals and the configuration records exchanged with
 * the terminals. Plain C so that any build of the library (ours, or a site's
 * own) can be loaded by name at run time.
 *
 * Conventions: a terminal is named by a non-zero 32-bit identifier; texts are
 * NUL-terminated windows-1252 in caller buffers; results named TL_BOOL are
 * non-zero for success. Every operation may be called from several threads.
 */
#ifndef TERMLIB_H
#define TERMLIB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define TL_CALL __stdcall
#if defined(TERMLIB_BUILDING)
#define TL_API __declspec(dllexport)
#else
#define TL_API __declspec(dllimport)
#endif
#else
#define TL_CALL
#define TL_API __attribute__((visibility("default")))
#endif

typedef int32_t TL_BOOL;

enum {
    TL_MAX_SLOTS = 1024,        /* slots in the connected-terminal table */
    TL_MAX_TERMINALS = 1022,    /* slots the server walks; at most this many connected */
    TL_TEXT_SIZE = 101,         /* product, card and message texts, NUL included */
    TL_PATH_SIZE = 256,         /* file paths, NUL included */
    TL_CODE_BUFFER_SIZE = 1024, /* received codes */
    TL_ADDRESS_SIZE = 21        /* dotted address text, NUL included */
};

/* Reply codes a terminal sends back through GetResponseCtr. */
enum {
    TL_REPLY_UPDATE_SOFTWARE = 370,
    TL_REPLY_ALWAYS_LIVE = 372,
    TL_REPLY_CHECK_LIVE = 374,
    TL_REPLY_RESTART_SOFT = 378,
    TL_REPLY_PARAM_STORED = 386,
    TL_REPLY_UPD_CONFIG_STORED = 388,
    TL_REPLY_STATUS = 390, /* followed by a second reply carrying a status value */
    TL_REPLY_WANTS_IMAGES = 392,
    TL_REPLY_WLAN_CONFIG_STORED = 400
};

#pragma pack(push, 1)

/* The table of connected terminals. Slot i of TabSock and of TabUID describe
 * the same terminal; 0 in TabSock is an empty slot. TabUID holds the IPv4
 * address in network byte order, as TCinet_ntoa expects it. */
typedef struct TTABSOCK {
    int32_t TabSock[TL_MAX_SLOTS];
    uint32_t TabUID[TL_MAX_SLOTS];
    int32_t NumSockConec;
} TTABSOCK;

/* Ethernet settings and four display texts. */
typedef struct TConfigRec {
    int32_t Terminal;
    char ServerIP[22];
    char TerminalIP[22];
    char NetMask[22];
    char Text1[22];
    char Text2[22];
    char Text3[22];
    char Text4[22];
    uint8_t DisplayTime;
} TConfigRec;

/* Gateway, name server, terminal name and update-server access. */
typedef struct TUpdConfigRec {
    int32_t Terminal;
    char Gateway[22];
    char NameServer[22];
    char TCName[22];
    char UpdServer[100];
    char UpdUser[22];
    char UpdPass[22];
} TUpdConfigRec;

/* Two extra switches, 1 or 0. */
typedef struct TParamRec {
    int32_t Terminal;
    uint8_t DynamicIP;
    uint8_t FindServer;
} TParamRec;

/* Wi-Fi settings; the three switches are radio-group item indexes. */
typedef struct TWlanConfigRec {
    int32_t Terminal;
    uint8_t WifiEnabled;
    uint8_t WifiMode;
    char SSID[22];
    uint8_t Channel;
    uint8_t UseWEP;
    char WEPKey[22];
} TWlanConfigRec;

/* The MAC address of one network interface (0 wired, 1 wireless). */
typedef struct TMacAddrRec {
    int32_t Terminal;
    uint8_t Interface;
    char MacAddr[17];
} TMacAddrRec;

#pragma pack(pop)

/* --- life cycle --- */
TL_API void TL_CALL vInitialize(void);
TL_API int32_t TL_CALL dll_version(void);
TL_API TL_BOOL TL_CALL tc_startserver(void);

/* An extension of this library beyond the 34 operations, which other builds
 * may lack (callers look it up by name): why the last tc_startserver failed,
 * as NUL-terminated text cut to `size` bytes; returns the text's whole length,
 * 0 when no start failed. */
TL_API int32_t TL_CALL tl_start_error(char *text, int32_t size);

/* --- connected terminals --- */
TL_API TL_BOOL TL_CALL GetTabConectados(TTABSOCK *table, int32_t mode);
TL_API TL_BOOL TL_CALL TCinet_ntoa(uint32_t address, char *text /* TL_ADDRESS_SIZE */);
TL_API TL_BOOL TL_CALL bEnviaVivo(int32_t terminal);
TL_API int32_t TL_CALL iTypeTerm(int32_t terminal);

/* --- receives: each takes the oldest queued item of its kind --- */
/* code: the byte before the bar code is a prefix byte; the bar code starts at code[1]. */
TL_API TL_BOOL TL_CALL bReceiveBarcode(int32_t *terminal, int32_t *kind,
                                       char *code /* TL_CODE_BUFFER_SIZE */, int32_t *count);
TL_API TL_BOOL TL_CALL bReceiveCardCode(int32_t *terminal, char *code /* TL_CODE_BUFFER_SIZE */,
                                        int32_t *count);
TL_API TL_BOOL TL_CALL GetResponseCtr(int32_t *terminal, int32_t *code);
TL_API TL_BOOL TL_CALL bReceiveConfig(TConfigRec *record);
TL_API TL_BOOL TL_CALL bReceiveUpdConfig(TUpdConfigRec *record);
TL_API TL_BOOL TL_CALL bReceiveParam(TParamRec *record);
TL_API TL_BOOL TL_CALL bReceiveWlanConfig(TWlanConfigRec *record);
TL_API TL_BOOL TL_CALL bReceiveMacAddrConfig(TMacAddrRec *record);

/* --- answers and display --- */
TL_API TL_BOOL TL_CALL bSendProdPrice(int32_t terminal, const char *description, const char *price);
TL_API TL_BOOL TL_CALL bSendProdNotFound(int32_t terminal);
TL_API TL_BOOL TL_CALL bSendCardBonus(int32_t terminal, const char *text1, const char *text2,
                                      int32_t lines);
TL_API TL_BOOL TL_CALL bSendCardNotFound(int32_t terminal);
TL_API TL_BOOL TL_CALL bSendDisplayMsg(int32_t terminal, const char *line1, const char *line2,
                                       uint16_t displayTime, int32_t mode);
/* bitmapPath: windows-1252, at most TL_PATH_SIZE - 1 bytes; on Linux the file is
 * opened by the UTF-8 form of that name. */
TL_API TL_BOOL TL_CALL bSendImageFromFile(int32_t terminal, const char *bitmapPath, int32_t width,
                                          int32_t height, int32_t slot, int32_t loop, int32_t pause,
                                          int32_t flag);

/* --- configuration records --- */
TL_API TL_BOOL TL_CALL bPedeConfig(int32_t terminal);
TL_API TL_BOOL TL_CALL bPedeUpdConfig(int32_t terminal);
TL_API TL_BOOL TL_CALL bPedeParam(int32_t terminal);
TL_API TL_BOOL TL_CALL bPedeWlanConfig(int32_t terminal);
TL_API TL_BOOL TL_CALL bPedeMacAddr(int32_t terminal, int32_t interfaceCode);
TL_API TL_BOOL TL_CALL bMandaConfig(const TConfigRec *record);
TL_API TL_BOOL TL_CALL bMandaUpdConfig(const TUpdConfigRec *record);
TL_API TL_BOOL TL_CALL bMandaParam(const TParamRec *record);
TL_API TL_BOOL TL_CALL bMandaWlanConfig(const TWlanConfigRec *record);

/* --- commands; the terminal answers with the reply code named --- */
TL_API TL_BOOL TL_CALL bSendAllwaysLive(int32_t terminal); /* 372 */
TL_API TL_BOOL TL_CALL bSendCheckLive(int32_t terminal);   /* 374 */
TL_API TL_BOOL TL_CALL bSendRestartSoft(int32_t terminal); /* 378 */
TL_API TL_BOOL TL_CALL bUpdateSoftware(int32_t terminal);  /* 370 */

#ifdef __cplusplus
}
#endif

/* The layout is a wire format shared with every build of the library. */
#ifdef __cplusplus
#include <cstddef>
#define TL_STATIC_ASSERT static_assert
#else
#include <stddef.h>
#define TL_STATIC_ASSERT _Static_assert
#endif

TL_STATIC_ASSERT(sizeof(TTABSOCK) == 8196, "TTABSOCK size");
TL_STATIC_ASSERT(offsetof(TTABSOCK, TabSock) == 0, "TabSock");
TL_STATIC_ASSERT(offsetof(TTABSOCK, TabUID) == 4096, "TabUID");
TL_STATIC_ASSERT(offsetof(TTABSOCK, NumSockConec) == 8192, "NumSockConec");

TL_STATIC_ASSERT(sizeof(TConfigRec) == 159, "TConfigRec size");
TL_STATIC_ASSERT(offsetof(TConfigRec, Terminal) == 0, "TConfigRec.Terminal");
TL_STATIC_ASSERT(offsetof(TConfigRec, ServerIP) == 4, "TConfigRec.ServerIP");
TL_STATIC_ASSERT(offsetof(TConfigRec, TerminalIP) == 26, "TConfigRec.TerminalIP");
TL_STATIC_ASSERT(offsetof(TConfigRec, NetMask) == 48, "TConfigRec.NetMask");
TL_STATIC_ASSERT(offsetof(TConfigRec, Text1) == 70, "TConfigRec.Text1");
TL_STATIC_ASSERT(offsetof(TConfigRec, Text2) == 92, "TConfigRec.Text2");
TL_STATIC_ASSERT(offsetof(TConfigRec, Text3) == 114, "TConfigRec.Text3");
TL_STATIC_ASSERT(offsetof(TConfigRec, Text4) == 136, "TConfigRec.Text4");
TL_STATIC_ASSERT(offsetof(TConfigRec, DisplayTime) == 158, "TConfigRec.DisplayTime");

TL_STATIC_ASSERT(sizeof(TUpdConfigRec) == 214, "TUpdConfigRec size");
TL_STATIC_ASSERT(offsetof(TUpdConfigRec, Terminal) == 0, "TUpdConfigRec.Terminal");
TL_STATIC_ASSERT(offsetof(TUpdConfigRec, Gateway) == 4, "TUpdConfigRec.Gateway");
TL_STATIC_ASSERT(offsetof(TUpdConfigRec, NameServer) == 26, "TUpdConfigRec.NameServer");
TL_STATIC_ASSERT(offsetof(TUpdConfigRec, TCName) == 48, "TUpdConfigRec.TCName");
TL_STATIC_ASSERT(offsetof(TUpdConfigRec, UpdServer) == 70, "TUpdConfigRec.UpdServer");
TL_STATIC_ASSERT(offsetof(TUpdConfigRec, UpdUser) == 170, "TUpdConfigRec.UpdUser");
TL_STATIC_ASSERT(offsetof(TUpdConfigRec, UpdPass) == 192, "TUpdConfigRec.UpdPass");

TL_STATIC_ASSERT(sizeof(TParamRec) == 6, "TParamRec size");
TL_STATIC_ASSERT(offsetof(TParamRec, Terminal) == 0, "TParamRec.Terminal");
TL_STATIC_ASSERT(offsetof(TParamRec, DynamicIP) == 4, "TParamRec.DynamicIP");
TL_STATIC_ASSERT(offsetof(TParamRec, FindServer) == 5, "TParamRec.FindServer");

TL_STATIC_ASSERT(sizeof(TWlanConfigRec) == 52, "TWlanConfigRec size");
TL_STATIC_ASSERT(offsetof(TWlanConfigRec, Terminal) == 0, "TWlanConfigRec.Terminal");
TL_STATIC_ASSERT(offsetof(TWlanConfigRec, WifiEnabled) == 4, "TWlanConfigRec.WifiEnabled");
TL_STATIC_ASSERT(offsetof(TWlanConfigRec, WifiMode) == 5, "TWlanConfigRec.WifiMode");
TL_STATIC_ASSERT(offsetof(TWlanConfigRec, SSID) == 6, "TWlanConfigRec.SSID");
TL_STATIC_ASSERT(offsetof(TWlanConfigRec, Channel) == 28, "TWlanConfigRec.Channel");
TL_STATIC_ASSERT(offsetof(TWlanConfigRec, UseWEP) == 29, "TWlanConfigRec.UseWEP");
TL_STATIC_ASSERT(offsetof(TWlanConfigRec, WEPKey) == 30, "TWlanConfigRec.WEPKey");

TL_STATIC_ASSERT(sizeof(TMacAddrRec) == 22, "TMacAddrRec size");
TL_STATIC_ASSERT(offsetof(TMacAddrRec, Terminal) == 0, "TMacAddrRec.Terminal");
TL_STATIC_ASSERT(offsetof(TMacAddrRec, Interface) == 4, "TMacAddrRec.Interface");
TL_STATIC_ASSERT(offsetof(TMacAddrRec, MacAddr) == 5, "TMacAddrRec.MacAddr");

#endif
