// VRHCGameResultDialog page 8: the victory evaluation, drawn at once or animated figure by figure.
#include "result_window.h"
#include "booklet_drawing.h"
#include "game.h"
#include "result_window_drawing.h"

namespace {

// Computes the evaluation and shows four blocks of figures with their rank icons and, unless the
// score is -1, an emblem, either at once or spread over 50 ms ticks. Both ways draw the figures
// through DrawEvaluationItem, so they land on the same pixels. The animation is a state machine: a
// step handles the current stage and counter, then raises the counter by one. DrawEvaluationPage
// releases the images of an earlier run and loads new ones before the first step; the last stage
// releases them again.
enum EvaluationStage {
    ES_START = 0,
    ES_FADE_IN = 1,
    ES_FIRST_BLOCK = 2,   // turns, funds, strength, buildings: stages 2..5
    ES_EMBLEM = 6,
    ES_DONE = 7,
};

constexpr int FIGURE_X = 152;
constexpr int ICON_X = 232;
constexpr int ICON_SIZE = 64;
constexpr int BLOCK_COUNT = 4;
const RECT ALL{0, 0, RESULT_WIDTH, RESULT_HEIGHT};
// 320 by 304, the size of the work surface: 64 rows of heading above 240 of emblem.
const RECT EMBLEM_AREA{320, 136, 640, 440};

// One block of the page. A slot and its wide flag belong together: the wrong width would misread
// the figure and, for the percentage, also the -1 that means no icon.
struct EvaluationBlock {
    int rows[3];       // y of the three figures
    int slots[3];
    bool wide[3];      // 64-bit figures
    int iconY;
    int percentSlot;
    bool widePercent;
};

const EvaluationBlock blocks[BLOCK_COUNT] = {
    {{126, 146, 166}, {EvaluationRecord::TURN_LIMIT, EvaluationRecord::TURNS_USED, EvaluationRecord::TURNS_LEFT},
     {false, false, false}, 112, EvaluationRecord::TURN_PERCENT, false},
    {{226, 246, 266}, {EvaluationRecord::INCOME, EvaluationRecord::SPENT, EvaluationRecord::KEPT},
     {true, true, true}, 212, EvaluationRecord::FUNDS_PERCENT, true},
    {{326, 346, 366}, {EvaluationRecord::START_STRENGTH, EvaluationRecord::MEMBERS_LOST, EvaluationRecord::STRENGTH},
     {false, false, false}, 312, EvaluationRecord::STRENGTH_PERCENT, false},
    {{426, 446, 466}, {EvaluationRecord::BUILDINGS, EvaluationRecord::NOT_HELD, EvaluationRecord::HELD},
     {false, false, false}, 412, EvaluationRecord::BUILDING_PERCENT, false},
};

int64_t Figure(const EvaluationRecord& record, int slot, bool wide)
{
    return wide ? record.Get64(slot) : record.slots[slot];
}

} // namespace

void VRHCGameResultDialog::ReleaseEvaluationImages()
{
    // The timer goes first, so that no new tick is raised for surfaces about to be removed.
    KillTimerChecked(RT_EVALUATION);
    if (rankIcons) {
        DeleteObject(rankIcons);
        rankIcons = nullptr;
    }
    if (device && evaluationImages)
        for (int id : {RS_EVALUATION_BACKGROUND, RS_EVALUATION_WORK, RS_EVALUATION_HEADING, RS_EMBLEMS})
            device->RemoveSurface(id);
    evaluationImages = false;
}

void VRHCGameResultDialog::DrawEvaluationPage()
{
    ReleaseEvaluationImages();
    score = ComputeEvaluation(game, outcome, playerCountry, evaluation);
    if (!device)
        return;
    device->SaveBack(RS_PREVIOUS_SCREEN, POINT{0, 0}, ALL);
    evaluationImages = true;
    device->AddBlankSurface(RS_EVALUATION_WORK, 320, 304);
    const char* background = outcome == RO_VICTORY ? "end1_bg2.bmp" : outcome == RO_DEFEAT ? "end2_bg2.bmp" : "end3_bg2.bmp";
    device->AddPicture(background, RS_EVALUATION_BACKGROUND, RESULT_BLACK_KEY);
    device->AddPicture("evaluation.bmp", RS_EVALUATION_HEADING, RESULT_MAGENTA_KEY);
    device->AddPicture("emblem.bmp", RS_EMBLEMS, RESULT_MAGENTA_KEY);
    rankIcons = LoadBookletPicture("rank.bmp");
    if (pager.AnimateEvaluation()) {
        evaluationStage = ES_START;
        evaluationCounter = 0;
        EvaluationStep();
        return;
    }
    DrawEvaluationAtOnce();
}

void VRHCGameResultDialog::DrawEvaluationAtOnce()
{
    device->Draw(RS_EVALUATION_BACKGROUND, POINT{0, 0}, ALL, false);
    if (score != -1) {
        device->Draw(RS_EVALUATION_HEADING, POINT{320, 136}, RECT{0, 0, 320, 64}, true);
        const int level = GetEvaluationLevel(score);
        // The sheet holds one 240-row emblem for each level: level 2 takes rows 480 to 719.
        device->Draw(RS_EMBLEMS, POINT{320, 200}, RECT{0, 240 * level, 320, 240 * level + 240}, true);
    }
    for (int block = 0; block < BLOCK_COUNT; ++block)
        for (int item = 0; item < 4; ++item)
            DrawEvaluationItem(block, item);
    Refresh(nullptr);
}

// Items 0 to 2 are the block's figures and item 3 is its icon. Other numbers are ignored, which
// the animation relies on.
void VRHCGameResultDialog::DrawEvaluationItem(int block, int item)
{
    if (block < 0 || block >= BLOCK_COUNT || item < 0 || item > 3)
        return;
    const EvaluationBlock& b = blocks[block];
    ResultDc back(device.get(), -1, game.GetFont(RESULT_FONT_16));
    HDC dc = back.Get();
    if (!dc)
        return;
    if (item < 3) {
        const std::string text = FormatEvaluationNumber(Figure(evaluation, b.slots[item], b.wide[item]));
        TextOutA(dc, FIGURE_X, b.rows[item], text.c_str(), static_cast<int>(text.size()));
        return;
    }
    const int64_t percent = Figure(evaluation, b.percentSlot, b.widePercent);
    if (percent == -1 || !rankIcons)
        return;
    const int level = GetEvaluationLevel(percent);
    CopyBitmapKeyed(dc, ICON_X, b.iconY, rankIcons, RECT{0, ICON_SIZE * level, ICON_SIZE, ICON_SIZE * (level + 1)},
                    RGB(255, 0, 255));
}

void VRHCGameResultDialog::SetEvaluationStage(int stage)
{
    evaluationStage = stage;
    // EvaluationStep adds one before it returns, so -1 makes the new stage begin at 0 on the next
    // tick.
    evaluationCounter = -1;
}

void VRHCGameResultDialog::EvaluationStep()
{
    if (pager.Page() != RP_EVALUATION || !device)
        return;
    const int counter = evaluationCounter;
    switch (evaluationStage) {
    case ES_START:
        // DrawEvaluationPage makes this first step directly; the timer started here brings the
        // others.
        if (counter == 0) {
            SetTimerChecked(RT_EVALUATION, 50);
            SetEvaluationStage(ES_FADE_IN);
        }
        break;
    case ES_FADE_IN:
        // Counters 0 to 16 blend from the previous screen to the background; 17 only moves on to
        // the next stage.
        if (counter > 16) {
            SetEvaluationStage(ES_FIRST_BLOCK);
            break;
        }
        device->BlendSurfaces(-1, &ALL, RS_PREVIOUS_SCREEN, &ALL, RS_EVALUATION_BACKGROUND, &ALL, counter, false);
        Refresh(nullptr);
        break;
    case ES_EMBLEM:
        if (score == -1 || counter > 17) {
            SetEvaluationStage(ES_DONE);
            break;
        }
        // The first tick puts heading and emblem over a copy of the area in the work surface and
        // leaves the screen alone. Counters 1 to 17 then blend the result in with weights 0 to 16.
        if (counter == 0) {
            device->SaveBack(RS_EVALUATION_WORK, POINT{0, 0}, EMBLEM_AREA);
            device->DrawToSurface(RS_EVALUATION_WORK, POINT{0, 0}, RS_EVALUATION_HEADING, RECT{0, 0, 320, 64}, true);
            const int level = GetEvaluationLevel(score);
            device->DrawToSurface(RS_EVALUATION_WORK, POINT{0, 64}, RS_EMBLEMS,
                                  RECT{0, 240 * level, 320, 240 * level + 240}, true);
            break;
        }
        {
            const RECT work{0, 0, 320, 304};
            device->BlendSurfaces(-1, &EMBLEM_AREA, RS_EVALUATION_BACKGROUND, &EMBLEM_AREA, RS_EVALUATION_WORK, &work,
                                  counter - 1, false);
        }
        Refresh(&EMBLEM_AREA);
        break;
    case ES_DONE:
        // This also kills the timer, so the animation stops here.
        ReleaseEvaluationImages();
        break;
    default:
        if (evaluationStage < ES_FIRST_BLOCK || evaluationStage >= ES_EMBLEM)
            break;
        if (counter > 9) {
            SetEvaluationStage(evaluationStage + 1);
            break;
        }
        // Counters 0, 2, 4 and 6 draw items 0 to 3, one every 100 ms. Counter 8 asks for item 4,
        // which is refused, so the block rests until counter 10 opens the next stage.
        if (counter % 2 == 0) {
            DrawEvaluationItem(evaluationStage - ES_FIRST_BLOCK, counter / 2);
            Refresh(nullptr);
        }
        break;
    }
    ++evaluationCounter;
}
