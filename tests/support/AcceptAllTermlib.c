/* A terminal library that accepts every call and connects no terminal: lets
 * the loader be tested against a real shared library. Built a second time with
 * TL_OMIT_CHECKLIVE to test a library that lacks one operation. */
#define TERMLIB_BUILDING
#include "termlib.h"

#include <stdio.h>
#include <string.h>

TL_API void TL_CALL vInitialize(void) {}
TL_API int32_t TL_CALL dll_version(void) {
    return (int32_t)0xA1B2C3D4u;
}
TL_API TL_BOOL TL_CALL tc_startserver(void) {
    return 1;
}
TL_API TL_BOOL TL_CALL GetTabConectados(TTABSOCK *table, int32_t mode) {
    (void)mode;
    memset(table, 0, sizeof *table);
    return 1;
}
TL_API TL_BOOL TL_CALL TCinet_ntoa(uint32_t address, char *text) {
    const unsigned char *b = (const unsigned char *)&address;
    snprintf(text, TL_ADDRESS_SIZE, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return 1;
}
TL_API TL_BOOL TL_CALL bEnviaVivo(int32_t t) {
    return t != 0;
}
TL_API int32_t TL_CALL iTypeTerm(int32_t t) {
    return t != 0 ? 2 : 0;
}
TL_API TL_BOOL TL_CALL bReceiveBarcode(int32_t *t, int32_t *k, char *c, int32_t *n) {
    (void)t, (void)k, (void)c, (void)n;
    return 0;
}
TL_API TL_BOOL TL_CALL bReceiveCardCode(int32_t *t, char *c, int32_t *n) {
    (void)t, (void)c, (void)n;
    return 0;
}
TL_API TL_BOOL TL_CALL GetResponseCtr(int32_t *t, int32_t *c) {
    (void)t, (void)c;
    return 0;
}
TL_API TL_BOOL TL_CALL bReceiveConfig(TConfigRec *r) {
    return (void)r, 0;
}
TL_API TL_BOOL TL_CALL bReceiveUpdConfig(TUpdConfigRec *r) {
    return (void)r, 0;
}
TL_API TL_BOOL TL_CALL bReceiveParam(TParamRec *r) {
    return (void)r, 0;
}
TL_API TL_BOOL TL_CALL bReceiveWlanConfig(TWlanConfigRec *r) {
    return (void)r, 0;
}
TL_API TL_BOOL TL_CALL bReceiveMacAddrConfig(TMacAddrRec *r) {
    return (void)r, 0;
}
TL_API TL_BOOL TL_CALL bSendProdPrice(int32_t t, const char *d, const char *p) {
    (void)d, (void)p;
    return t != 0;
}
TL_API TL_BOOL TL_CALL bSendProdNotFound(int32_t t) {
    return t != 0;
}
TL_API TL_BOOL TL_CALL bSendCardBonus(int32_t t, const char *a, const char *b, int32_t n) {
    (void)a, (void)b, (void)n;
    return t != 0;
}
TL_API TL_BOOL TL_CALL bSendCardNotFound(int32_t t) {
    return t != 0;
}
TL_API TL_BOOL TL_CALL bSendDisplayMsg(int32_t t, const char *a, const char *b, uint16_t s,
                                       int32_t m) {
    (void)a, (void)b, (void)s, (void)m;
    return t != 0;
}
TL_API TL_BOOL TL_CALL bSendImageFromFile(int32_t t, const char *p, int32_t w, int32_t h, int32_t s,
                                          int32_t l, int32_t pa, int32_t f) {
    (void)p, (void)w, (void)h, (void)s, (void)l, (void)pa, (void)f;
    return t != 0;
}
TL_API TL_BOOL TL_CALL bPedeConfig(int32_t t) {
    return t != 0;
}
TL_API TL_BOOL TL_CALL bPedeUpdConfig(int32_t t) {
    return t != 0;
}
TL_API TL_BOOL TL_CALL bPedeParam(int32_t t) {
    return t != 0;
}
TL_API TL_BOOL TL_CALL bPedeWlanConfig(int32_t t) {
    return t != 0;
}
TL_API TL_BOOL TL_CALL bPedeMacAddr(int32_t t, int32_t i) {
    return (void)i, t != 0;
}
TL_API TL_BOOL TL_CALL bMandaConfig(const TConfigRec *r) {
    return r->Terminal != 0;
}
TL_API TL_BOOL TL_CALL bMandaUpdConfig(const TUpdConfigRec *r) {
    return r->Terminal != 0;
}
TL_API TL_BOOL TL_CALL bMandaParam(const TParamRec *r) {
    return r->Terminal != 0;
}
TL_API TL_BOOL TL_CALL bMandaWlanConfig(const TWlanConfigRec *r) {
    return r->Terminal != 0;
}
TL_API TL_BOOL TL_CALL bSendAllwaysLive(int32_t t) {
    return t != 0;
}
#ifndef TL_OMIT_CHECKLIVE
TL_API TL_BOOL TL_CALL bSendCheckLive(int32_t t) {
    return t != 0;
}
#endif
TL_API TL_BOOL TL_CALL bSendRestartSoft(int32_t t) {
    return t != 0;
}
TL_API TL_BOOL TL_CALL bUpdateSoftware(int32_t t) {
    return t != 0;
}
