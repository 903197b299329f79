#pragma once
// The delete bestiary file dialog "Smaz".

#include "ui/controls/Form.h"

class TSmaz : public Form {
    Q_OBJECT

public:
    TSmaz();

    void FormCreate();
    // Shows the window as the main window's menu command does.
    void Open();
};
