#pragma once
// The dialog offered when the user comes back to a knockout tournament in progress. Resuming
// sets the session's resumingKO: that match starts without the power shop.

class KOAlertMsg {};
