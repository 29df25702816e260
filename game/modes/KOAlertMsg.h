#pragma once
// The dialog offered when the user comes back to a knockout tournament in progress. Until the
// knockout screens exist only the flag that a resumed tournament carries into its match is
// here.

class KOAlertMsg {
public:
    // Set when the user resumes a tournament: that match starts without the power shop.
    static inline bool resumingKO = false;
};
