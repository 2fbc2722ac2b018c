#pragma once

#include "platform/MessageBox.h"

class QtMessageBox final : public MessageBox {
public:
    Answer show(const QString& text, const QString& caption, Icon icon, Buttons buttons) override;
};
