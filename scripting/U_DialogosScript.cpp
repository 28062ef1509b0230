/*
 * Translates the scripts' numbered dialogs into calls of the interaction service and the answers
 * back into numbers. messageDlg turns the bit mask into a button set, picks the default, asks, and
 * converts the result. Nothing is kept between calls.
 */
#include "scripting/U_DialogosScript.h"

#include "platform/interaction/Service.h"

using interaction::Button;
using interaction::Result;

namespace {

// Buttons in the scripts' order: mbYes = 0 … mbHelp = 10.
constexpr Button kBotones[] = {Button::Yes,     Button::No,       Button::Ok,     Button::Cancel,
                               Button::Abort,   Button::Retry,    Button::Ignore, Button::All,
                               Button::NoToAll, Button::YesToAll, Button::Help};

} // namespace

// Bit i of the mask stands for kBotones[i]: 3 (bits 0 and 1) gives Yes and No, 12 (bits 2 and 3)
// gives Ok and Cancel. Bits above 10 are ignored, and 0 gives an empty set.
interaction::Buttons TDialogosScript::Botones(unsigned buttons) {
    interaction::Buttons set;
    for (unsigned i = 0; i < std::size(kBotones); ++i)
        if (buttons & (1u << i))
            set |= kBotones[i];
    return set;
}

// Answers do not follow the button order: Yes is bit 0 in the mask but answers 6.
int TDialogosScript::Resultado(Result result) {
    // mrNone = 0, mrOk = 1, mrCancel, mrAbort, mrRetry, mrIgnore, mrYes, mrNo, mrAll, mrNoToAll, mrYesToAll.
    switch (result) {
    case Result::None:
        return 0;
    case Result::Ok:
        return 1;
    case Result::Cancel:
        return 2;
    case Result::Abort:
        return 3;
    case Result::Retry:
        return 4;
    case Result::Ignore:
        return 5;
    case Result::Yes:
        return 6;
    case Result::No:
        return 7;
    case Result::All:
        return 8;
    case Result::NoToAll:
        return 9;
    case Result::YesToAll:
        return 10;
    }
    return 0;
}

void TDialogosScript::showMessage(const QString& text) {
    interaction::service().message(text);
}

int TDialogosScript::messageDlg(const QString& text, DialogType type, unsigned buttons) {
    interaction::Buttons set = Botones(buttons);
    if (!set)
        set = Button::Ok;
    // The first button offered is the default one.
    Button porDefecto = Button::Ok;
    for (Button b : interaction::buttonsInOrder(set)) {
        porDefecto = b;
        break;
    }
    // The cast relies on both enumerations giving the same number to the same kind; reordering one
    // would change the kind shown.
    const interaction::MessageKind kind = static_cast<interaction::MessageKind>(static_cast<int>(type));
    return Resultado(interaction::service().ask(kind, text, set, porDefecto));
}

// On cancel the value keeps what the script passed in; an accepted empty text still counts as an
// answer.
bool TDialogosScript::inputQuery(const QString& caption, const QString& prompt, QString& value) {
    const std::optional<QString> answer = interaction::service().inputText(caption, prompt, value);
    if (!answer)
        return false;
    value = *answer;
    return true;
}
