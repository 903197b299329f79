#pragma once
// The new bestiary file dialog "Nový".

#include "ui/controls/Form.h"

class TFilenam : public Form {
    Q_OBJECT

public:
    TFilenam();

    void FormCreate();
    // Shows the window as the main window's menu command does.
    void Open();
};
