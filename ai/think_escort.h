// Think actions that keep a troop beside an own partner: escorts of capture infantry, of capital ships
// and of carrying aircraft, and support troops that follow combat troops of their domain.
#pragma once
#include "think_action.h"

// Combat vehicles beside capture infantry (order 6); they move only after their partner.
class VRHCThinkEscortInfantryAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

    bool IsCaptureInfantry(int partnerSlot);
};

// Warships beside a capital ship (order 14) and fighters beside a carrying aircraft (order 15): after the
// partner has moved, the escort takes the costliest reachable hex within 3 of it.
class VRHCThinkCloseEscortAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

protected:
    virtual int OrderKind() const = 0;
    virtual bool IsPartner(int partnerSlot) = 0;
    virtual bool HasEscortOfType(int partnerSlot, int weaponType) = 0;
};

class VRHCThinkEscortCapitalShipAction : public VRHCThinkCloseEscortAction {
public:
    using VRHCThinkCloseEscortAction::VRHCThinkCloseEscortAction;

protected:
    int OrderKind() const override;
    bool IsPartner(int partnerSlot) override { return IsCapitalShip(partnerSlot); }
    bool HasEscortOfType(int partnerSlot, int weaponType) override
    {
        return HasCapitalShipEscortOfType(partnerSlot, weaponType);
    }
};

class VRHCThinkEscortAirCarrierAction : public VRHCThinkCloseEscortAction {
public:
    using VRHCThinkCloseEscortAction::VRHCThinkCloseEscortAction;

protected:
    int OrderKind() const override;
    bool IsPartner(int partnerSlot) override;
    bool HasEscortOfType(int partnerSlot, int weaponType) override
    {
        return HasAirCarrierEscortOfType(partnerSlot, weaponType);
    }
};

// Support troops that follow a combat troop of their domain (order 16), at most two per partner.
// Domain: 0 air (code 18), 1 ground (19), 2 sea (20).
class VRHCThinkAccompanyAction : public VRHCThinkAction {
public:
    VRHCThinkAccompanyAction(VRHCGame& game, int country, int slot, int stance, int domain)
        : VRHCThinkAction(game, country, slot, stance), domain(domain)
    {
    }
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

    bool AcceptsPartnerType(int weaponType) const;
    bool MayStart();
    static int GetMaxFollowers() { return 2; }

private:
    int domain;
};
