// Numbers of the program's resources, shared by the resource script and the code.
#pragma once

#define IDS_APP_TITLE 103      // string: the main window's title
#define IDS_WINDOW_CLASS 109   // string: the main window's class name

#define IDI_SOLIMBRA 107       // icon group: the class icon
#define IDI_SMALL 108          // icon group: the small class icon

#define IDM_MAIN_MENU 109      // menu: File / Edit / Help
#define IDA_MAIN 109           // accelerators: Alt+? and Alt+/ open the About box
#define IDA_COMMANDS 110       // accelerators: Ctrl+O, Ctrl+S, Ctrl+E, Ctrl+Z, Ctrl+Y

#define IDD_ABOUTBOX 103       // dialog: the About box

#define IDM_ABOUT 104          // command: Help > About ...
#define IDM_EXIT 105           // command: File > Exit
#define IDM_OPEN_SCENE 120     // command: File > Open scene ...
#define IDM_SAVE_SCENE 121     // command: File > Save scene ...
#define IDM_SAVE_SCENE_AS 122  // command: File > Save scene as ...
#define IDM_EXPORT_RESULT 123  // command: File > Export result ...
#define IDM_UNDO 124           // command: Edit > Undo
#define IDM_REDO 125           // command: Edit > Redo
