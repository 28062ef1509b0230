#pragma once

#include <QFlags>
#include <QList>
#include <QString>

namespace interaction {

// The kind of a message box: its icon and its default caption. Custom has no icon.
enum class MessageKind { Warning, Error, Information, Confirmation, Custom };

// The buttons a box may offer, in the order they are shown.
enum class Button : unsigned {
    Yes = 0x1,
    No = 0x2,
    Ok = 0x4,
    Cancel = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
    NoToAll = 0x100,
    YesToAll = 0x200,
    Help = 0x400,
};
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

// What a box answers: the button pressed, or None when it closed without one (the help button).
enum class Result { None, Ok, Cancel, Abort, Retry, Ignore, Yes, No, All, NoToAll, YesToAll };

// One message box as it is asked. An empty title stands for the kind's own caption.
struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString title;
    QString text;
    Buttons buttons = Button::Ok;
    Button defaultButton = Button::Ok;

    friend bool operator==(const MessageRequest&, const MessageRequest&) = default;
};

// The buttons of a set, in the order they are shown.
QList<Button> buttonsInOrder(Buttons buttons);
// The answer a button gives.
Result resultOf(Button button);

// Names used in transcripts and failures of the test double.
QString kindName(MessageKind kind);
QString buttonName(Button button);
QString resultName(Result result);

} // namespace interaction
