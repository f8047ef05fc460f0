// Announcements: small modal picture dialogs that tell the person at this machine about a building's
// occupation, a building or field structure damaged, repaired or reinforced, and the end of a country.
// They close by themselves; a click hurries them.
#pragma once
#include "picture_dialog.h"

class VRHCGame;
struct BuildingRecord;

// The value a bar steps through, from its value before towards its value after, one unit a step.
// A value that moves the wrong way ends at once at the value after; a value that passes it stops there.
class AnnouncementSteps {
public:
    // direction: +1 rising, -1 falling, 0 towards the value after (the occupation).
    AnnouncementSteps(int before, int after, int direction);

    int Value() const { return value; }
    int After() const { return after; }
    int Count() const { return count; }
    bool Done() const { return value == after; }
    // One step, or straight to the value after with skip.
    void Step(bool skip);

private:
    int before;
    int after;
    int direction;
    int value;
    int count = 0;
};

// Width of a bar of value out of maximum on the 128-pixel bar; 0..128 whatever the values.
int AnnouncementBarWidth(int value, int maximum);
// Row of a building's picture: terrain id - 31 for the building ids 31..51; row 3 otherwise and,
// for the building change notices, for terrain kinds below 12.
int BuildingPictureRow(int terrainId, int terrainKind, bool buildingChange);
// Row of a field structure's picture: 18 for a temporary bridge, else 19.
int FieldStructurePictureRow(int terrainKind);

inline constexpr int ANNOUNCEMENT_WIDTH = 224;
inline constexpr int ANNOUNCEMENT_HEIGHT = 168;
inline constexpr int ANNOUNCEMENT_BAR_X = 88;
inline constexpr int ANNOUNCEMENT_BAR_Y = 151;
inline constexpr int ANNOUNCEMENT_BAR_WIDTH = 128;
inline constexpr int ANNOUNCEMENT_BAR_HEIGHT = 10;
inline constexpr UINT ANNOUNCEMENT_HOLD_MS = 3000;
inline constexpr UINT ANNOUNCEMENT_STEP_MS = 40;

class VRHCAnnouncementDialog : public VRHCPictureDialog {
public:
    VRHCAnnouncementDialog(qfCWindow* parent, VRHCGame& game);

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;

    virtual void DrawBar();
    virtual void StartTimers();
    virtual void AnimateStep(bool skip);

    const AnnouncementSteps& Steps() const { return steps; }
    bool IsAnimating() const { return timer2Running != 0; }
    bool IsHolding() const { return timer1Running != 0; }

protected:
    // The picture of the row from the file, the bar background and the bar sheet.
    void LoadPictures(const char* fileName, int row);
    void StartHold();
    void StopTimers();
    void OnLeftClick() override { Hurry(); }
    void OnRightClick() override { Hurry(); }
    void Hurry();

    VRHCGame& game;
    qfCBitmap barSheet;
    qfCBitmap barBackground;
    AnnouncementSteps steps{0, 0, 0};
    int maximum = 0;
    int barRow = 0;           // owner byte: 0 no owner, 1..8 countries
    bool fullBar = false;     // occupation without the capture-durability rule
    bool animates = false;
    BYTE timer1Running = 0;
    BYTE timer2Running = 0;
};

class VRHCOccupationNotice : public VRHCAnnouncementDialog {
public:
    VRHCOccupationNotice(qfCWindow* parent, VRHCGame& game, const BuildingRecord& after, const BuildingRecord& before);
};

class VRHCBuildingChangeNotice : public VRHCAnnouncementDialog {
public:
    // Falling for a destruction, rising for a repair or a reinforcement.
    VRHCBuildingChangeNotice(qfCWindow* parent, VRHCGame& game, const BuildingRecord& after,
                             const BuildingRecord& before, bool repair, bool reinforcement);

protected:
    VRHCBuildingChangeNotice(qfCWindow* parent, VRHCGame& game);
    // Percent of the maximum durability before and after; the bar's maximum is 100.
    void SetPercents(int durabilityAfter, int durabilityBefore, int maximumDurability, bool rising);
};

class VRHCRepairNotice : public VRHCBuildingChangeNotice {
public:
    VRHCRepairNotice(qfCWindow* parent, VRHCGame& game, const BuildingRecord& after, const BuildingRecord& before);
};

class VRHCReinforcementNotice : public VRHCBuildingChangeNotice {
public:
    VRHCReinforcementNotice(qfCWindow* parent, VRHCGame& game, const BuildingRecord& after,
                            const BuildingRecord& before);
};

class VRHCBuildingChangeNoticeByIndex : public VRHCBuildingChangeNotice {
public:
    VRHCBuildingChangeNoticeByIndex(qfCWindow* parent, VRHCGame& game, int terrainKind, int after, int before,
                                    bool repair, bool reinforcement);
};

class VRHCRepairNoticeByIndex : public VRHCBuildingChangeNoticeByIndex {
public:
    VRHCRepairNoticeByIndex(qfCWindow* parent, VRHCGame& game, int terrainKind, int after, int before);
};

class VRHCReinforcementNoticeByIndex : public VRHCBuildingChangeNoticeByIndex {
public:
    VRHCReinforcementNoticeByIndex(qfCWindow* parent, VRHCGame& game, int terrainKind, int after, int before);
};

inline constexpr int GAME_OVER_NOTICE_WIDTH = 336;
inline constexpr int GAME_OVER_NOTICE_HEIGHT = 268;
inline constexpr UINT GAME_OVER_HOLD_MS = 8000;
inline constexpr UINT GAME_OVER_FANFARE_POLL_MS = 1000;

// The end of a country: its name and the kind's sentence over the kind's picture, with the fanfare.
class VRHCGameOverNotice : public VRHCPictureDialog {
public:
    VRHCGameOverNotice(qfCWindow* parent, VRHCGame& game, int country, int kind);

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;

    // The sentence after the country's name for kinds 0..7; empty otherwise.
    static const char* Sentence(int kind);
    // The picture's top in end_s.bmp.
    static int PictureTop(int kind);

protected:
    void OnLeftClick() override { End(1); }
    void OnRightClick() override { End(1); }

private:
    VRHCGame& game;
    int country;
    int kind;
};

// The notices the rules ask the map window for, run modally with the parent as owner.
void RunOccupationNotice(qfCWindow* parent, VRHCGame& game, const BuildingRecord& after, const BuildingRecord& before);
// kind: 0 changed (destroyed), 1 repaired, 2 reinforced.
void RunBuildingNotice(qfCWindow* parent, VRHCGame& game, int kind, const BuildingRecord& after,
                       const BuildingRecord& before);
void RunBuildingNoticeByIndex(qfCWindow* parent, VRHCGame& game, int kind, int terrainKind, int after, int before);
void RunGameOverNotice(qfCWindow* parent, VRHCGame& game, int country, int kind);
