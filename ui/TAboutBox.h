#pragma once
// The about box.

#include "ui/controls/Form.h"

class TAboutBox : public Form {
    Q_OBJECT

public:
    TAboutBox();

    void FormCreate();
    // Shows the window as the main window's menu command does.
    void Open();
};
