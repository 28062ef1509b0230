/*
 * Holds one table that ties a button to its answer and its name, and answers lookups by walking
 * that table. The order of the rows is also the order in which a set of buttons is listed, so
 * moving a row changes what the user sees and what transcripts say.
 */
#include "platform/interaction/Message.h"

#include <array>

namespace interaction {

namespace {

struct ButtonInfo {
    Button button;
    Result result;
    const char* name;
};

constexpr std::array<ButtonInfo, 11> kButtons{{
    {Button::Yes, Result::Yes, "Yes"},
    {Button::No, Result::No, "No"},
    {Button::Ok, Result::Ok, "Ok"},
    {Button::Cancel, Result::Cancel, "Cancel"},
    {Button::Abort, Result::Abort, "Abort"},
    {Button::Retry, Result::Retry, "Retry"},
    {Button::Ignore, Result::Ignore, "Ignore"},
    {Button::All, Result::All, "All"},
    {Button::NoToAll, Result::NoToAll, "NoToAll"},
    {Button::YesToAll, Result::YesToAll, "YesToAll"},
    {Button::Help, Result::None, "Help"},
}};

const ButtonInfo& infoOf(Button button) {
    for (const ButtonInfo& info : kButtons)
        if (info.button == button)
            return info;
    // A value with no row of its own, such as the combination 0x3, gets the last row: the answer
    // None and the name Help. Keep Help last.
    return kButtons.back();
}

} // namespace

QList<Button> buttonsInOrder(Buttons buttons) {
    QList<Button> result;
    for (const ButtonInfo& info : kButtons)
        if (buttons.testFlag(info.button))
            result.append(info.button);
    return result;
}

Result resultOf(Button button) {
    return infoOf(button).result;
}

QString kindName(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("warning");
    case MessageKind::Error:
        return QStringLiteral("error");
    case MessageKind::Information:
        return QStringLiteral("information");
    case MessageKind::Confirmation:
        return QStringLiteral("confirmation");
    case MessageKind::Custom:
        break;
    }
    return QStringLiteral("message");
}

QString buttonName(Button button) {
    return QString::fromLatin1(infoOf(button).name);
}

QString resultName(Result result) {
    // None has to be settled before the search, since the Help row also holds None and would give
    // the name "Help".
    if (result == Result::None)
        return QStringLiteral("None");
    for (const ButtonInfo& info : kButtons)
        if (info.result == result)
            return QString::fromLatin1(info.name);
    return QStringLiteral("None");
}

} // namespace interaction
