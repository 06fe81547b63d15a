// Command identifiers shared by the menus, accelerators, tool bar and context menus.
#pragma once

namespace cmd {
inline constexpr int GetFromPhone = 32772;
inline constexpr int SendToPhone = 32773;
inline constexpr int OpenFile = 32774;
inline constexpr int SaveFile = 32775;
inline constexpr int Delete = 32777;
inline constexpr int Options = 32778;
inline constexpr int Connect = 32779;
inline constexpr int Disconnect = 32780;
inline constexpr int SaveOptions = 32781;
inline constexpr int DisableNetmonitor = 32784;
inline constexpr int EnableLimitedNetmonitor = 32785;
inline constexpr int EnableFullNetmonitor = 32786;
inline constexpr int BackUpPhone = 32790;
inline constexpr int RestoreToPhone = 32791;

inline constexpr int NewDocument = 57600;
inline constexpr int OpenDocument = 57601;
inline constexpr int SaveDocument = 57603;
inline constexpr int PrintSetup = 57606;
inline constexpr int Print = 57607;
inline constexpr int PrintPreview = 57609;
inline constexpr int Copy = 57634;
inline constexpr int Cut = 57635;
inline constexpr int Paste = 57637;
inline constexpr int Undo = 57643;
inline constexpr int About = 57664;
inline constexpr int Exit = 57665;
inline constexpr int HelpTopics = 57667;
inline constexpr int ContextHelp = 57669;
inline constexpr int Help = 57670;
inline constexpr int NextPane = 57680;
inline constexpr int PreviousPane = 57681;

inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;
inline constexpr int ViewSmallIcons = 59408;
inline constexpr int ViewLargeIcons = 59409;
inline constexpr int ViewList = 59410;
inline constexpr int ViewDetails = 59411;
inline constexpr int ViewLineUp = 59412;
inline constexpr int ViewByName = 59413;
} // namespace cmd
