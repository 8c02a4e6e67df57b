// The permission keys of the treasury's screens.
#pragma once

namespace kelu::features::treasury {

// The transfers list hands this key to its declaration as the view permission and the next one as
// the right behind its create button. The texts must match the server's keys letter for letter, as
// a misspelt one still compiles.
inline constexpr const char *kTransfersView = "treasury.transfers.view";
inline constexpr const char *kTransfersCreate = "treasury.transfers.create";
inline constexpr const char *kTransfersPost = "treasury.transfers.post";
inline constexpr const char *kTransfersCancel = "treasury.transfers.cancel";
// The same text stands in the menu entry of the opening balances, which are journal entries and so
// have accounting keys.
inline constexpr const char *kJournalView = "accounting.journal.view";
inline constexpr const char *kOpeningPost = "accounting.opening.post";
inline constexpr const char *kJournalReverse = "accounting.journal.reverse";
inline constexpr const char *kTreasuryReportsView = "treasury.reports.view";
inline constexpr const char *kChequesUpdate = "treasury.cheques.update";
inline constexpr const char *kChequesReturn = "treasury.cheques.return";
inline constexpr const char *kApprovalsView = "platform.approvals.view";
// A reason asked for a cancel or a reversal.
inline constexpr int kReasonLength = 200;

}  // namespace kelu::features::treasury
