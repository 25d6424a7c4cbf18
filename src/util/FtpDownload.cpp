#include "FtpDownload.h"

#include <QSaveFile>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace util {

namespace {

bool curlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

size_t writeChunk(char *data, size_t size, size_t count, void *target) {
    auto *file = static_cast<QSaveFile *>(target);
    const qint64 bytes = qint64(size * count);
    return file->write(data, bytes) == bytes ? size * count : 0;
}

// A host must not carry URL syntax of its own (user, path, query, port).
bool plainHost(const QString &host) {
    if (host.isEmpty())
        return false;
    for (const QChar c : host) {
        if (c.isSpace() || c == u'/' || c == u'\\' || c == u'@' || c == u'?' || c == u'#' ||
            c == u'[' || c == u']')
            return false;
    }
    return true;
}

} // namespace

bool ftpDownload(const FtpRequest &request, const QString &localPath) {
    if (!plainHost(request.host) || request.port <= 0 || request.port > 65535 ||
        request.remotePath.isEmpty() || !curlReady())
        return false;

    // An IPv6 address goes in brackets, a name in its ASCII form; every other
    // byte of the path is percent-encoded, so it cannot change the URL's meaning.
    const QByteArray host = request.host.contains(u':') ? '[' + request.host.toLatin1() + ']'
                                                        : QUrl::toAce(request.host);
    if (host.isEmpty())
        return false;
    const QByteArray url = "ftp://" + host + ':' + QByteArray::number(request.port) + '/' +
                           QUrl::toPercentEncoding(request.remotePath, "/");

    QSaveFile file(localPath);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                   &curl_easy_cleanup);
    if (!curl)
        return false;
    CURL *h = curl.get();
    const QByteArray user = request.user.toUtf8();
    const QByteArray password = request.password.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    if (!request.user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    // A transfer that stalls for a minute is given up.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeChunk);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &file);

    if (curl_easy_perform(h) != CURLE_OK) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace util
