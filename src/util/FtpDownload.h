#pragma once
// Downloads one file by FTP (passive mode, binary) into a local file. The
// local file is replaced whole or not at all, so a broken transfer never
// leaves a partial file that looks like a download.

#include <QString>

namespace util {

struct FtpRequest {
    QString host; // name or address, without scheme or port
    int port = 21;
    QString user; // empty: anonymous
    QString password;
    QString remotePath; // relative to the login folder, or absolute with a leading '/'
};

// True when the whole file arrived in `localPath`. Never raises.
bool ftpDownload(const FtpRequest &request, const QString &localPath);

} // namespace util
