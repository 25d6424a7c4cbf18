#pragma once
// The exception every layer raises for a failure the operator should read:
// it carries the text as the operator sees it.

#include <QString>
#include <exception>
#include <string>

namespace util {

class Error : public std::exception {
public:
    explicit Error(QString text)
        : text_(std::move(text))
        , utf8_(text_.toStdString()) {}
    const QString &text() const noexcept { return text_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

private:
    QString text_;
    std::string utf8_;
};

} // namespace util
