// VRHCMyUnitDeployDialog: "マイ部隊配置", the roster at a production hex with each unit's price, the
// units that fit drawn black, placing the chosen one for its price until nothing more fits.
#pragma once
#include "control.h"
#include "dialog.h"
#include "my_unit_deployment.h"

class VRHCGame;

enum MyUnitDeployControl {
    MUD_LIST = 1000,
    MUD_SORT_FIRST = 1001,   // header buttons 1001..1008: columns 0..7
    MUD_SORT_LAST = 1008,
    MUD_PLACE = 1009,
    MUD_CLOSE = 1010,
    MUD_DETAILS = 1011,
    MUD_COUNT = 1012,
    MUD_FUNDS = 1013,
};

// The roster lines; a line past the deployment's lines, or of a freed entry, is dashed.
class VRHCMyUnitDeployListBox : public qfCControl {
public:
    VRHCMyUnitDeployListBox(qfCWindow* parent, VRHCGame& game, const MyUnitDeployment& deployment);
    ~VRHCMyUnitDeployListBox() override;
    void OnDrawItem(DRAWITEMSTRUCT* item) override;

private:
    VRHCGame& game;
    const MyUnitDeployment& deployment;
    HBITMAP rowBitmap = nullptr;
};

class VRHCMyUnitDeployDialog : public qfCModalDialog {
public:
    VRHCMyUnitDeployDialog(qfCWindow* mapWindow, VRHCGame& game, int col, int row);
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;

    const MyUnitDeployment& GetDeployment() const { return deployment; }

private:
    int SelectedLine() const;
    void ShowCounts();
    void UpdateButtons();
    void OrderBy(int column);
    void ShowOrder();
    void PlaceSelected();
    void ShowDetails();
    void Finish();

    VRHCGame& game;
    MyUnitDeployment deployment;
    VRHCMyUnitDeployListBox* list = nullptr;
};

// The production click's deployment: the dialog for the hex over the map window; 1 when a unit was placed.
int RunMyUnitDeployDialog(qfCWindow* mapWindow, VRHCGame& game, int col, int row);
