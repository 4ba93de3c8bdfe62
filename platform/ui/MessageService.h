#pragma once

#include <QString>

#include <functional>

namespace tavro::ui {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// One question to the user, as the service hands it to a window or to a hook.
struct MessageRequest
{
    enum class Kind { Message, YesNo, YesNoCancel, Input };

    Kind kind = Kind::Message;
    MessageIcon icon = MessageIcon::None;
    QString title;
    QString text;  // the message, or the prompt of an input box
    QString value; // input box: the text it starts with
};

struct MessageReply
{
    MessageAnswer answer = MessageAnswer::Ok;
    QString value; // input box: the text typed (answer Ok) or the starting text
};

// Every message box, confirmation and one-line input box of the module goes through
// here. The windows are a QMessageBox named "MessageBox" and a QInputDialog named
// "InputBox", shown modally over the active window. A hook, when installed, answers
// instead of a window (tests, and batch runs that must never block).
class MessageService
{
public:
    using Hook = std::function<MessageReply(const MessageRequest &)>;

    static constexpr const char *messageBoxName = "MessageBox";
    static constexpr const char *inputBoxName = "InputBox";

    // A plain box with an OK button, titled with the application's name.
    static void showMessage(const QString &text);
    // Boxes with an icon and one OK button; an empty title takes the icon's usual one.
    static void information(const QString &text, const QString &title = {});
    static void warning(const QString &text, const QString &title = {});
    static void error(const QString &text, const QString &title = {});

    // Yes/No (No also when the box is closed) and Yes/No/Cancel (Cancel when closed).
    static MessageAnswer confirm(const QString &text, const QString &title = {});
    static MessageAnswer confirmWithCancel(const QString &text, const QString &title = {});

    // The one-line input box. inputQuery changes value and returns true on OK only;
    // inputBox returns the typed text, or defaultValue when cancelled.
    static bool inputQuery(const QString &title, const QString &prompt, QString &value);
    static QString inputBox(const QString &title,
                            const QString &prompt,
                            const QString &defaultValue);

    // The funnel the calls above use.
    static MessageReply ask(const MessageRequest &request);

    static void setHook(Hook hook);
    static const Hook &hook();
};

// Installs a hook for the life of a scope and puts the previous one back.
class ScopedMessageHook
{
public:
    explicit ScopedMessageHook(MessageService::Hook hook);
    ~ScopedMessageHook();

    ScopedMessageHook(const ScopedMessageHook &) = delete;
    ScopedMessageHook &operator=(const ScopedMessageHook &) = delete;

private:
    MessageService::Hook m_previous;
};

} // namespace tavro::ui
