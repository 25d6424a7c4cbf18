#include "EventPoller.h"

#include "dialogs/ErrorReport.h"
#include "util/Ansi.h"

namespace terminal {

namespace {

// Reply codes with their own handling.
constexpr int32_t ReplyWithStatus = TL_REPLY_STATUS;
constexpr int32_t ReplyWantsImages = TL_REPLY_WANTS_IMAGES;

// The lamps a received record turns green.
constexpr int LampParam = 8;
constexpr int LampUpdConfig = 5;
constexpr int LampWlanConfig = 10;
constexpr int LampMacAddr = 12;
constexpr int LampConfig = 7;

// Upper-case hexadecimal of the code's 32 bits, at least `digits` digits.
QString hex(int32_t code, int digits) {
    return QString::number(static_cast<uint32_t>(code), 16).toUpper().rightJustified(digits, u'0');
}

// The character after "#bonus?": the digit of the count for 1 to 9, the
// character 48 + count beyond. A count past the 16-bit range, or one that
// would give half a surrogate pair, shows as the replacement character.
QChar countCharacter(int32_t count) {
    const qint64 value = 48 + static_cast<qint64>(count);
    if (value > 0xFFFF || QChar::isSurrogate(static_cast<char32_t>(value)))
        return QChar(QChar::ReplacementCharacter);
    return QChar(static_cast<char16_t>(value));
}

// The lamp a reply code turns green, 0 for none.
int lampForReply(int32_t code) {
    switch (code) {
    case TL_REPLY_UPDATE_SOFTWARE:
        return 4;
    case TL_REPLY_ALWAYS_LIVE:
        return 1;
    case TL_REPLY_CHECK_LIVE:
        return 2;
    case TL_REPLY_RESTART_SOFT:
        return 3;
    case TL_REPLY_PARAM_STORED:
        return 9;
    case TL_REPLY_UPD_CONFIG_STORED:
        return 6;
    case TL_REPLY_WLAN_CONFIG_STORED:
        return 11;
    default:
        return 0;
    }
}

} // namespace

EventPoller::EventPoller(TerminalLibrary &library, TerminalEventHandler &handler,
                         StatusLamps &lamps, LogSink &log)
    : EventPoller(library, handler, lamps, log, Options{}) {}

EventPoller::EventPoller(TerminalLibrary &library, TerminalEventHandler &handler,
                         StatusLamps &lamps, LogSink &log, Options options)
    : library_(library)
    , handler_(handler)
    , lamps_(lamps)
    , log_(log)
    , options_(std::move(options))
    , codes_(options_.queueLimit) {}

void EventPoller::Timer2Timer() {
    QStringList lines;
    dialogs::ErrorReport::guard([&] { tick(lines); });
    if (!lines.isEmpty())
        log_.appendLines(lines);
}

void EventPoller::tick(QStringList &lines) {
    const Clock::time_point deadline = options_.now() + options_.budget;
    takeCodes(deadline);
    answerCodes(deadline, lines);

    takeRecord(&TerminalLibrary::bReceiveParam, LampParam, &TerminalEventHandler::ParamReceived);
    takeRecord(&TerminalLibrary::bReceiveUpdConfig, LampUpdConfig,
               &TerminalEventHandler::UpdConfigReceived);
    takeRecord(&TerminalLibrary::bReceiveWlanConfig, LampWlanConfig,
               &TerminalEventHandler::WlanConfigReceived);
    takeRecord(&TerminalLibrary::bReceiveMacAddrConfig, LampMacAddr,
               &TerminalEventHandler::MacAddrReceived);
    takeRecord(&TerminalLibrary::bReceiveConfig, LampConfig, &TerminalEventHandler::ConfigReceived);
    takeReplies(lines);
}

void EventPoller::takeCodes(Clock::time_point deadline) {
    // Taking a code costs far less than answering it; the clock is read only
    // now and then, against a library that never runs dry.
    constexpr int CodesBetweenClockReads = 256;
    int sinceClock = 0;
    const auto timeLeft = [&] {
        if (++sinceClock < CodesBetweenClockReads)
            return true;
        sinceClock = 0;
        return options_.now() < deadline;
    };

    for (;;) {
        int32_t terminal = 0;
        int32_t kind = 0;
        int32_t count = 0;
        char code[TL_CODE_BUFFER_SIZE] = {};
        if (!library_.bReceiveBarcode(terminal, kind, code, count))
            break;
        // The bar code starts after the library's prefix byte.
        if (count > 0)
            codes_.push({terminal, false, count, util::fromAnsiField(code + 1, sizeof code - 1)});
        if (!timeLeft())
            return;
    }
    for (;;) {
        int32_t terminal = 0;
        int32_t count = 0;
        char code[TL_CODE_BUFFER_SIZE] = {};
        if (!library_.bReceiveCardCode(terminal, code, count))
            break;
        if (count > 0)
            codes_.push({terminal, true, count, util::fromAnsiField(code, sizeof code)});
        if (!timeLeft())
            return;
    }
}

void EventPoller::answerCodes(Clock::time_point deadline, QStringList &lines) {
    CodeQueues::Code code;
    while (codes_.pop(code)) {
        if (code.card) {
            lines << QStringLiteral("#bonus?") + countCharacter(code.count) + code.text;
            handler_.AnswerCardCode(code.terminal, code.text);
        } else {
            handler_.AnswerBarcode(code.terminal, code.text);
            lines << u'#' + code.text;
        }
        if (options_.now() >= deadline)
            break;
    }
}

template <typename Record>
void EventPoller::takeRecord(bool (TerminalLibrary::*receive)(Record &), int lamp,
                             void (TerminalEventHandler::*handle)(const Record &)) {
    // The receive leaves Terminal at 0 when nothing of its kind arrived.
    Record record{};
    (library_.*receive)(record);
    if (record.Terminal != 0) {
        lamps_.setColor(lamp, LampColor::Green);
        (handler_.*handle)(record);
    }
}

void EventPoller::takeReplies(QStringList &lines) {
    int32_t terminal = 0;
    int32_t code = 0;
    while (library_.GetResponseCtr(terminal, code)) {
        if (const int lamp = lampForReply(code)) {
            lamps_.setColor(lamp, LampColor::Green);
        } else if (code == ReplyWithStatus) {
            // The status value comes as the next reply and is not dispatched.
            int32_t statusTerminal = 0;
            int32_t status = 0;
            if (library_.GetResponseCtr(statusTerminal, status)) {
                lines << QStringLiteral("Response: ") + hex(ReplyWithStatus, 4) + u'/' +
                             hex(status, 2);
                code = 0;
            }
        } else if (code == ReplyWantsImages) {
            handler_.StartImageUpdate(terminal);
        }
        if (code != 0)
            lines << QStringLiteral("Response: ") + hex(code, 4);
    }
}

} // namespace terminal
