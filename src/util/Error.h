#pragma once
// The exception every layer raises for a failure the operator should read:
// it carries the text as the operator sees it.

#include <QString>
#include <exception>
#include <functional>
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

// Runs `step`; the text of an Error it raises goes to `report` instead.
inline void reportErrors(const std::function<void()> &step,
                         const std::function<void(const QString &)> &report) {
    try {
        step();
    } catch (const Error &e) {
        report(e.text());
    }
}

} // namespace util
