/* A terminal library that accepts every call and connects no terminal: lets
 * the loader be tested against a real shared library. Each operation notes
 * its name and arguments, so the loader test can check that every wrapper
 * reaches its own operation with what it was given. Built a second time with
 * TL_OMIT_CHECKLIVE to test a library that lacks one operation. */
#define TERMLIB_BUILDING
#include "termlib.h"

#include <stdio.h>
#include <string.h>

/* The calling thread's last operation, as "name(argument,...)". */
static _Thread_local char lastCall[2 * TL_PATH_SIZE];

/* Overwrites the thread's lastCall with the formatted text. snprintf cuts a long argument, such as
   a path, to the buffer size instead of writing past it. */
#define NOTE(...) snprintf(lastCall, sizeof lastCall, __VA_ARGS__)

/* Passing null to %s is undefined in C, so null text arguments are noted as the literal "(null)".
   The test can then see that a null arrived. */
static const char *orNull(const char *s) {
    return s ? s : "(null)";
}

/* Returns the calling thread's buffer, so it shows only calls made on that same thread, and only
   the most recent one. */
TL_API const char *TL_CALL acceptall_last_call(void) {
    return lastCall;
}

TL_API void TL_CALL vInitialize(void) {
    NOTE("vInitialize()");
}
TL_API int32_t TL_CALL dll_version(void) {
    NOTE("dll_version()");
    /* A fixed value with its top bit set. Converted to int32_t it comes out negative on the usual
       two's-complement targets, so a wrapper that truncates or sign-mangles it shows up. */
    return (int32_t)0xA1B2C3D4u;
}
TL_API TL_BOOL TL_CALL tc_startserver(void) {
    NOTE("tc_startserver()");
    return 1;
}
/* Clears the whole table, so no slot reports a connected terminal. mode is only noted. */
TL_API TL_BOOL TL_CALL GetTabConectados(TTABSOCK *table, int32_t mode) {
    NOTE("GetTabConectados(%p,%d)", (void *)table, mode);
    memset(table, 0, sizeof *table);
    return 1;
}
/* Prints the address's bytes in memory order. With an address kept in network byte order, the
   first octet printed is the first byte. At most TL_ADDRESS_SIZE bytes are written, terminator
   included. */
TL_API TL_BOOL TL_CALL TCinet_ntoa(uint32_t address, char *text) {
    const unsigned char *b = (const unsigned char *)&address;
    NOTE("TCinet_ntoa(%u,%p)", address, (void *)text);
    snprintf(text, TL_ADDRESS_SIZE, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return 1;
}
/* Like every send and request operation below, it succeeds only for a nonzero terminal. A test
   gets both outcomes from the same operation by its choice of argument. */
TL_API TL_BOOL TL_CALL bEnviaVivo(int32_t t) {
    NOTE("bEnviaVivo(%d)", t);
    return t != 0;
}
TL_API int32_t TL_CALL iTypeTerm(int32_t t) {
    NOTE("iTypeTerm(%d)", t);
    /* Terminal 0 gives type 0, and any other terminal gives 2. */
    return t != 0 ? 2 : 0;
}
/* The receive operations never have anything pending. They return 0 without writing through their
   pointers, and only the pointer values are noted. */
TL_API TL_BOOL TL_CALL bReceiveBarcode(int32_t *t, int32_t *k, char *c, int32_t *n) {
    NOTE("bReceiveBarcode(%p,%p,%p,%p)", (void *)t, (void *)k, (void *)c, (void *)n);
    return 0;
}
TL_API TL_BOOL TL_CALL bReceiveCardCode(int32_t *t, char *c, int32_t *n) {
    NOTE("bReceiveCardCode(%p,%p,%p)", (void *)t, (void *)c, (void *)n);
    return 0;
}
TL_API TL_BOOL TL_CALL GetResponseCtr(int32_t *t, int32_t *c) {
    NOTE("GetResponseCtr(%p,%p)", (void *)t, (void *)c);
    return 0;
}
TL_API TL_BOOL TL_CALL bReceiveConfig(TConfigRec *r) {
    NOTE("bReceiveConfig(%p)", (void *)r);
    return 0;
}
TL_API TL_BOOL TL_CALL bReceiveUpdConfig(TUpdConfigRec *r) {
    NOTE("bReceiveUpdConfig(%p)", (void *)r);
    return 0;
}
TL_API TL_BOOL TL_CALL bReceiveParam(TParamRec *r) {
    NOTE("bReceiveParam(%p)", (void *)r);
    return 0;
}
TL_API TL_BOOL TL_CALL bReceiveWlanConfig(TWlanConfigRec *r) {
    NOTE("bReceiveWlanConfig(%p)", (void *)r);
    return 0;
}
TL_API TL_BOOL TL_CALL bReceiveMacAddrConfig(TMacAddrRec *r) {
    NOTE("bReceiveMacAddrConfig(%p)", (void *)r);
    return 0;
}
TL_API TL_BOOL TL_CALL bSendProdPrice(int32_t t, const char *d, const char *p) {
    /* Text arguments go through orNull, so a null description or price is noted rather than
       crashing snprintf. */
    NOTE("bSendProdPrice(%d,%s,%s)", t, orNull(d), orNull(p));
    return t != 0;
}
TL_API TL_BOOL TL_CALL bSendProdNotFound(int32_t t) {
    NOTE("bSendProdNotFound(%d)", t);
    return t != 0;
}
TL_API TL_BOOL TL_CALL bSendCardBonus(int32_t t, const char *a, const char *b, int32_t n) {
    NOTE("bSendCardBonus(%d,%s,%s,%d)", t, orNull(a), orNull(b), n);
    return t != 0;
}
TL_API TL_BOOL TL_CALL bSendCardNotFound(int32_t t) {
    NOTE("bSendCardNotFound(%d)", t);
    return t != 0;
}
TL_API TL_BOOL TL_CALL bSendDisplayMsg(int32_t t, const char *a, const char *b, uint16_t s,
                                       int32_t m) {
    /* The uint16_t display time is cast to unsigned to match %u. */
    NOTE("bSendDisplayMsg(%d,%s,%s,%u,%d)", t, orNull(a), orNull(b), (unsigned)s, m);
    return t != 0;
}
TL_API TL_BOOL TL_CALL bSendImageFromFile(int32_t t, const char *p, int32_t w, int32_t h, int32_t s,
                                          int32_t l, int32_t pa, int32_t f) {
    NOTE("bSendImageFromFile(%d,%s,%d,%d,%d,%d,%d,%d)", t, orNull(p), w, h, s, l, pa, f);
    return t != 0;
}
TL_API TL_BOOL TL_CALL bPedeConfig(int32_t t) {
    NOTE("bPedeConfig(%d)", t);
    return t != 0;
}
TL_API TL_BOOL TL_CALL bPedeUpdConfig(int32_t t) {
    NOTE("bPedeUpdConfig(%d)", t);
    return t != 0;
}
TL_API TL_BOOL TL_CALL bPedeParam(int32_t t) {
    NOTE("bPedeParam(%d)", t);
    return t != 0;
}
TL_API TL_BOOL TL_CALL bPedeWlanConfig(int32_t t) {
    NOTE("bPedeWlanConfig(%d)", t);
    return t != 0;
}
TL_API TL_BOOL TL_CALL bPedeMacAddr(int32_t t, int32_t i) {
    NOTE("bPedeMacAddr(%d,%d)", t, i);
    return t != 0;
}
/* The record operations read Terminal from the record, so they need a non-null pointer. Success
   follows the record's terminal, as with the plain terminal arguments. */
TL_API TL_BOOL TL_CALL bMandaConfig(const TConfigRec *r) {
    NOTE("bMandaConfig(%d)", r->Terminal);
    return r->Terminal != 0;
}
TL_API TL_BOOL TL_CALL bMandaUpdConfig(const TUpdConfigRec *r) {
    NOTE("bMandaUpdConfig(%d)", r->Terminal);
    return r->Terminal != 0;
}
TL_API TL_BOOL TL_CALL bMandaParam(const TParamRec *r) {
    NOTE("bMandaParam(%d)", r->Terminal);
    return r->Terminal != 0;
}
TL_API TL_BOOL TL_CALL bMandaWlanConfig(const TWlanConfigRec *r) {
    NOTE("bMandaWlanConfig(%d)", r->Terminal);
    return r->Terminal != 0;
}
TL_API TL_BOOL TL_CALL bSendAllwaysLive(int32_t t) {
    NOTE("bSendAllwaysLive(%d)", t);
    return t != 0;
}
#ifndef TL_OMIT_CHECKLIVE
/* Left out when built with TL_OMIT_CHECKLIVE, giving a library that lacks this one export. */
TL_API TL_BOOL TL_CALL bSendCheckLive(int32_t t) {
    NOTE("bSendCheckLive(%d)", t);
    return t != 0;
}
#endif
TL_API TL_BOOL TL_CALL bSendRestartSoft(int32_t t) {
    NOTE("bSendRestartSoft(%d)", t);
    return t != 0;
}
TL_API TL_BOOL TL_CALL bUpdateSoftware(int32_t t) {
    NOTE("bUpdateSoftware(%d)", t);
    return t != 0;
}
