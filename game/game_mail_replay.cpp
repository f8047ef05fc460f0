// Game object: the mail log's rounds, the replay of a mail round by phase, the history relay to network
// peers, and the diplomacy proposals that wait for the addressed country's turn.
#include "game.h"
#include "foreground.h"
#include "message_box.h"
#include "main_window_services.h"
#include "network_link.h"
#include <algorithm>
#include <cstdio>

namespace {

// A record's pairs, taken from the read slot in record order; fewer when the slot runs out.
std::vector<PathPair> TakeRecordPath(VRHCMailActionLog& log, const MailActionRecord& record)
{
    std::vector<PathPair> path;
    for (int i = 0; i < record.pathPairs; ++i) {
        const PathPair* pair = log.NextReadPathPair();
        if (!pair)
            break;
        path.push_back(*pair);
    }
    return path;
}

bool IsFillCode(uint8_t code)
{
    return code >= MA_REPLENISH && code <= MA_REPAIR_FLAGGED;
}

// The share of the action phase's records replayed so far, shown before the replay goes on.
void ShowMailReplayProgress(VRHCGame& game, int replayed, int phaseRecords)
{
    if (phaseRecords <= 0)
        return;
    int percent = std::min(100, 100 * replayed / phaseRecords);
    if (percent <= 0)
        return;
    BringMainWindowToFront(game);
    game.ShowAiProgressAndWait(percent);
}

}  // namespace

void VRHCGame::StartMailRound()
{
    if (mailActionLog)
        mailActionLog->StartRound();
}

int VRHCGame::GetMailReadSlot() const
{
    return mailActionLog ? mailActionLog->GetReadSlot() : 0;
}

void VRHCGame::StepBackMailReadSlot()
{
    if (mailActionLog)
        mailActionLog->StepBackReadSlot();
}

void RelayMailRecord(VRHCGame& game, const MailActionRecord& record, const std::vector<PathPair>& path)
{
    if (game.remotePlay.mailHistoryReplay)
        game.services.network->SendAction(BuildNetAction(game, path, record.subject, record.code, record.small0,
                                                         record.small1, record.value0, record.value1));
}

void VRHCGame::ReplayMailFill()
{
    if (!mailActionLog)
        return;
    const int country = turn.state.currentCountry;
    auto records = mailActionLog->GetReadSlotRecords();
    for (int j = 0; j < records.count; ++j) {
        const MailActionRecord& record = records.items[j];
        if (record.code != MA_PHASE_END && !IsFillCode(record.code))
            continue;
        if (const char* why = CheckActionRecord(record, ActionSource::Mail, this)) {
            NoteRefusedAction(*this, "mail", record, why);
            continue;
        }
        RelayMailRecord(*this, record, {});
        if (record.code == MA_PHASE_END) {
            randomPool.SetPosition(0, record.randomCell, record.randomOrderRow);
            return;
        }
        ReplayAction(country, record, {}, ActionSource::Mail, 0);
        randomPool.SetPosition(0, record.randomCell, record.randomOrderRow);
    }
}

void VRHCGame::ReplayMailActions()
{
    if (!mailActionLog)
        return;
    const int country = turn.state.currentCountry;
    auto records = mailActionLog->GetReadSlotRecords();
    int phaseRecords = 0;
    while (phaseRecords < records.count && records.items[phaseRecords].code != MA_PHASE_END)
        ++phaseRecords;
    for (int j = 0; j < records.count; ++j) {
        const MailActionRecord& record = records.items[j];
        if (j > 0)
            ShowMailReplayProgress(*this, j, phaseRecords);
        if (IsFillCode(record.code) || record.code >= MA_CODE_COUNT)
            continue;
        std::vector<PathPair> path = TakeRecordPath(*mailActionLog, record);
        if (record.code == MA_PHASE_END) {
            if (remotePlay.mailHistoryReplay)
                RelayMailRecord(*this, record, {});
            else
                randomPool.SetPosition(0, record.randomCell, record.randomOrderRow);
            return;
        }
        // The check reads as many pairs as the record names: only once they are all there.
        const char* why = path.size() != record.pathPairs ? "path shorter than its count"
                                                          : CheckActionRecord(record, ActionSource::Mail, this, path.data());
        if (why) {
            NoteRefusedAction(*this, "mail", record, why);
            continue;
        }
        if (record.code <= MA_LAST_COMMAND) {
            if (randomPool.GetCell() != record.randomCell || randomPool.GetOrderRow() != record.randomOrderRow)
                randomPool.SetPosition(0, record.randomCell, record.randomOrderRow);
            RelayMailRecord(*this, record, path);
        } else if (record.code != MA_TURN_ORDER) {
            RelayMailRecord(*this, record, {});
        }
        if (record.code == MA_MISSILE_LAUNCH)
            randomPool.SetPosition(0, record.randomCell, record.randomOrderRow);
        ReplayAction(country, record, path, ActionSource::Mail, 0);
    }
    if (records.count > 0)
        ShowMailReplayProgress(*this, records.count, phaseRecords);
}

void VRHCGame::ReplayMailProduction()
{
    if (!mailActionLog)
        return;
    const int country = turn.state.currentCountry;
    auto records = mailActionLog->GetReadSlotRecords();
    int first = 0;
    while (first < records.count && records.items[first].code != MA_PHASE_END)
        ++first;
    if (first >= records.count - 1)
        return;
    for (int j = first + 1; j < records.count; ++j) {
        const MailActionRecord& record = records.items[j];
        std::vector<PathPair> path = TakeRecordPath(*mailActionLog, record);
        if (record.code == MA_PRODUCE || record.code == MA_PRODUCE_IN_BUILDING || record.code == MA_SURRENDER ||
            record.code == MA_TROOP_NAME)
            RelayMailRecord(*this, record, {});
        if (record.code == MA_PHASE_END)
            randomPool.SetPosition(0, record.randomCell, record.randomOrderRow);
        else if (record.code == MA_PRODUCE || record.code == MA_PRODUCE_IN_BUILDING || record.code == MA_SURRENDER ||
                 record.code == MA_TROOP_NAME)
            ReplayAction(country, record, path, ActionSource::Mail, 0);
    }
    RelayMailRecord(*this, MailActionRecord{MA_PHASE_END}, {});
}

void VRHCGame::QueueDiplomacyProposal(bool kind, int proposer, int addressee)
{
    if (proposer < 0 || proposer >= COUNTRY_COUNT || addressee < 0 || addressee >= COUNTRY_COUNT)
        return;
    remotePlay.proposals.push_back(
        {static_cast<uint8_t>(kind ? 1 : 0), static_cast<uint16_t>(proposer), static_cast<uint16_t>(addressee)});
}

void VRHCGame::ApplyPendingDiplomacy(int country)
{
    if (mailActionLog)
        mailActionLog->ApplyPending(*this, country);
}

void VRHCGame::AnswerDiplomacyProposals()
{
    const int current = turn.state.currentCountry;
    HWND owner = services.mainWindow->GetOwnerWindow();
    // Answering logs and may change alliances, but never adds proposals: an index walk is safe.
    for (size_t i = 0; i < remotePlay.proposals.size();) {
        DiplomacyProposalRecord proposal = remotePlay.proposals[i];
        if (proposal.addressee != current) {
            ++i;
            continue;
        }
        remotePlay.proposals.erase(remotePlay.proposals.begin() + static_cast<std::ptrdiff_t>(i));
        if (proposal.kind == 1) {
            char text[200];
            snprintf(text, sizeof text, "<%s>陣営から同盟締結の申し込みがありました。\n同盟締結を行いますか？",
                     countryTables.countries[proposal.proposer].name);
            bool yes = ShowMessageBox(owner, text, "確認", MB_YESNO) == IDYES;
            LogAllianceAnswer(1, proposal.proposer, current, yes ? 1 : 0);
            if (yes)
                ChangeAlliance(true, proposal.proposer, current, true, false);
        } else {
            LogAllianceAnswer(0, proposal.proposer, current, 1);
            ChangeAlliance(false, proposal.proposer, current, true, false);
        }
    }
}
