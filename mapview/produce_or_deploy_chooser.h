// VRHCProduceOrDeployChooser: beside a production hex where both are possible, "生産" or "配置" (a
// roster unit). A right click anywhere, or a click on its frame, chooses neither.
#pragma once
#include "dialog.h"

class VRHCGame;

inline constexpr int CHOOSE_PRODUCE = 1000;
inline constexpr int CHOOSE_DEPLOY = 1001;
inline constexpr const char* PRODUCE_OR_DEPLOY_TITLE = "生産・配置";

enum class ProduceOrDeploy { NEITHER, PRODUCE, DEPLOY };

class VRHCProduceOrDeployChooser : public qfCModalDialog {
public:
    VRHCProduceOrDeployChooser(qfCWindow* parent, VRHCGame& game, POINT at);

    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;

private:
    VRHCGame& game;
    POINT at;
};

ProduceOrDeploy ChooseProduceOrDeploy(qfCWindow* parent, VRHCGame& game, POINT at);
