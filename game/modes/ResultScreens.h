#pragma once
// The result screens as menu templates: "Menus/MatchEndMenu" and "Menus/LoseSummaryMenu" are
// both the one result layout (data/screens/MatchEndMenu.json, win and lose panels) with its
// MatchEndListner, which shows the panel the result calls for.

class ResultScreens {
public:
    static constexpr const char* kLayout = "MatchEndMenu";

    // Reads the layout and registers both templates; false, with one error line naming the
    // file and the field, when the layout is bad (nothing is registered then).
    static bool Register();
    static void Unregister();
};
