/*
 * Every dialog request becomes a MessageRequest and passes through ask. When a hook is installed,
 * ask hands the request to it; otherwise it goes to showInput or showBox. The hook is a single
 * function-local static shared by setHook, hook and ScopedMessageHook, so installing one affects
 * every caller until it is replaced. showBox turns the request's kind into a button set and maps
 * the pressed button back to a MessageAnswer, while showInput returns the typed text or the
 * starting value. The public helpers only fill a request and read one field of the reply.
 */
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace tavro::ui {

namespace {

MessageService::Hook &installedHook()
{
    // Built on first use; an empty function means no hook, which is what ask tests for.
    static MessageService::Hook hook;
    return hook;
}

QWidget *dialogParent()
{
    // A box opened while a dialog is modal sits on that dialog; otherwise it sits on the active
    // window, which may be null and leave the box without a parent.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString defaultTitle(MessageIcon icon)
{
    // Only used when the request's title is empty; None falls through to the application's display
    // name, which is how showMessage gets its title.
    switch (icon) {
    case MessageIcon::Information:
        return QStringLiteral("Informação");
    case MessageIcon::Warning:
        return QStringLiteral("Aviso");
    case MessageIcon::Error:
        return QStringLiteral("Erro");
    case MessageIcon::Question:
        return QStringLiteral("Confirmação");
    case MessageIcon::None:
        break;
    }
    return QApplication::applicationDisplayName();
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

MessageReply showBox(const MessageRequest &request)
{
    QMessageBox box(dialogParent());
    box.setObjectName(QString::fromLatin1(MessageService::messageBoxName));
    box.setIcon(boxIcon(request.icon));
    box.setWindowTitle(request.title.isEmpty() ? defaultTitle(request.icon) : request.title);
    // The text may come from the database: shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);

    // Input never arrives here, because ask sends it to showInput, so the default branch covers
    // the plain message with its single OK.
    switch (request.kind) {
    case MessageRequest::Kind::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    case MessageRequest::Kind::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }

    const int result = box.exec();
    switch (result) {
    case QMessageBox::Yes:
        return {MessageAnswer::Yes, {}};
    case QMessageBox::No:
        return {MessageAnswer::No, {}};
    case QMessageBox::Cancel:
        return {MessageAnswer::Cancel, {}};
    default:
        break;
    }
    // Any other result, such as a close that maps to no button, counts as the cautious answer: No
    // for Yes/No, Cancel for Yes/No/Cancel, and Ok for a message.
    if (request.kind == MessageRequest::Kind::YesNo)
        return {MessageAnswer::No, {}};
    if (request.kind == MessageRequest::Kind::YesNoCancel)
        return {MessageAnswer::Cancel, {}};
    return {MessageAnswer::Ok, {}};
}

MessageReply showInput(const MessageRequest &request)
{
    QInputDialog dialog(dialogParent());
    dialog.setObjectName(QString::fromLatin1(MessageService::inputBoxName));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.text);
    // As in the message box, the prompt is kept from being read as markup.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(request.value);
    if (dialog.exec() == QDialog::Accepted)
        return {MessageAnswer::Ok, dialog.textValue()};
    // Cancelled: the reply carries the starting text back unchanged.
    return {MessageAnswer::Cancel, request.value};
}

MessageReply boxWith(MessageRequest::Kind kind,
                     MessageIcon icon,
                     const QString &text,
                     const QString &title)
{
    MessageRequest request;
    request.kind = kind;
    request.icon = icon;
    request.text = text;
    request.title = title;
    return MessageService::ask(request);
}

} // namespace

MessageReply MessageService::ask(const MessageRequest &request)
{
    // A hook answers every kind, input included, and no window is opened.
    if (const Hook &answer = installedHook())
        return answer(request);
    if (request.kind == MessageRequest::Kind::Input)
        return showInput(request);
    return showBox(request);
}

void MessageService::showMessage(const QString &text)
{
    boxWith(MessageRequest::Kind::Message, MessageIcon::None, text, {});
}

void MessageService::information(const QString &text, const QString &title)
{
    boxWith(MessageRequest::Kind::Message, MessageIcon::Information, text, title);
}

void MessageService::warning(const QString &text, const QString &title)
{
    boxWith(MessageRequest::Kind::Message, MessageIcon::Warning, text, title);
}

void MessageService::error(const QString &text, const QString &title)
{
    boxWith(MessageRequest::Kind::Message, MessageIcon::Error, text, title);
}

MessageAnswer MessageService::confirm(const QString &text, const QString &title)
{
    return boxWith(MessageRequest::Kind::YesNo, MessageIcon::Question, text, title).answer;
}

MessageAnswer MessageService::confirmWithCancel(const QString &text, const QString &title)
{
    return boxWith(MessageRequest::Kind::YesNoCancel, MessageIcon::Question, text, title).answer;
}

bool MessageService::inputQuery(const QString &title, const QString &prompt, QString &value)
{
    MessageRequest request;
    request.kind = MessageRequest::Kind::Input;
    request.title = title;
    request.text = prompt;
    request.value = value;
    const MessageReply reply = ask(request);
    // Any answer other than Ok, including a hook's Yes or No, leaves value untouched and returns
    // false.
    if (reply.answer != MessageAnswer::Ok)
        return false;
    value = reply.value;
    return true;
}

QString MessageService::inputBox(const QString &title,
                                 const QString &prompt,
                                 const QString &defaultValue)
{
    QString value = defaultValue;
    // Example: with defaultValue "10", typing "25" and pressing OK gives "25"; cancelling gives
    // "10".
    return inputQuery(title, prompt, value) ? value : defaultValue;
}

void MessageService::setHook(Hook hook)
{
    installedHook() = std::move(hook);
}

const MessageService::Hook &MessageService::hook()
{
    return installedHook();
}

ScopedMessageHook::ScopedMessageHook(MessageService::Hook hook)
    : m_previous(MessageService::hook())
{
    MessageService::setHook(std::move(hook));
}

ScopedMessageHook::~ScopedMessageHook()
{
    MessageService::setHook(std::move(m_previous));
}

} // namespace tavro::ui
