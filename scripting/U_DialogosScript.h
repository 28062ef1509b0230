#pragma once

#include "platform/interaction/Message.h"
#include "platform/script/Script.h"

// The dialogs that custom events open (ShowMessage, MessageDlg, InputBox, InputQuery), shown
// through the interaction service.
class TDialogosScript : public script::Host {
public:
    void showMessage(const QString& text) override;
    int messageDlg(const QString& text, DialogType type, unsigned buttons) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;

    // The message kind, button set and default for a dialog of the scripts' numbering, and the
    // script's result number for an answer.
    static interaction::Buttons Botones(unsigned buttons);
    static int Resultado(interaction::Result result);
};
