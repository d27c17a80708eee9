#pragma once
#include <QCheckBox>

// A check box as the classic one behaves: a click toggles between clear and
// ticked; the grey state comes only from stored data and the next click ticks.
class CasillaClasica : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override;
};
