// Resource ids of the sample printer's resource DLLs, as the driver asks for them.
#pragma once

// Window styles the dialog templates use.
#define WS_POPUP 0x80000000L
#define WS_CAPTION 0x00C00000L
#define DS_MODALFRAME 0x80L

// Strings: the names of the sample model's paper sources and paper sizes, as its options name them.
#define IDS_OPTION_SOURCE_AUTO 1
#define IDS_OPTION_SOURCE_TRAY1 2
#define IDS_OPTION_SOURCE_TRAY2 3
#define IDS_OPTION_SOURCE_MANUAL 4
#define IDS_OPTION_PAPER_A3 40
#define IDS_OPTION_PAPER_A4 41
#define IDS_OPTION_PAPER_A5 42
#define IDS_OPTION_PAPER_B4 45
#define IDS_OPTION_PAPER_B5 46
#define IDS_OPTION_PAPER_LETTER 48
#define IDS_OPTION_PAPER_LEGAL 49
// Strings: the media types and the installable options the sample model names.
#define IDS_OPTION_MEDIA_NORMAL 10
#define IDS_OPTION_MEDIA_TRANSPARENCY 13
#define IDS_OPTION_MEDIA_THICK 15
#define IDS_OPTION_MEDIA_ENVELOPE 35
#define IDS_OPTION_INSTALL_TRAY2 143
#define IDS_OPTION_INSTALL_DUPLEX 146

// Strings: the ten user paper sizes, the unit names, the messages and the status text.
#define IDS_USER_SIZE_1 109
#define IDS_USER_SIZE_2 110
#define IDS_USER_SIZE_3 111
#define IDS_USER_SIZE_4 112
#define IDS_USER_SIZE_5 113
#define IDS_USER_SIZE_6 114
#define IDS_USER_SIZE_7 115
#define IDS_USER_SIZE_8 116
#define IDS_USER_SIZE_9 117
#define IDS_USER_SIZE_10 118
// Strings: the keys of the sixteen preset list entries ("PresetList0" to "PresetList15").
#define IDS_PRESET_KEY_0 119
#define IDS_PRESET_KEY_1 120
#define IDS_PRESET_KEY_2 121
#define IDS_PRESET_KEY_3 122
#define IDS_PRESET_KEY_4 123
#define IDS_PRESET_KEY_5 124
#define IDS_PRESET_KEY_6 125
#define IDS_PRESET_KEY_7 126
#define IDS_PRESET_KEY_8 127
#define IDS_PRESET_KEY_9 128
#define IDS_PRESET_KEY_10 129
#define IDS_PRESET_KEY_11 130
#define IDS_PRESET_KEY_12 131
#define IDS_PRESET_KEY_13 132
#define IDS_PRESET_KEY_14 133
#define IDS_PRESET_KEY_15 134
#define IDS_UNIT_MM 153
#define IDS_UNIT_INCH 154
// The message table's texts (its string ids). The preset-save message shares string 10031 with the
// refusal of an empty preset name (IDS_PRESET_NO_NAME below), as the message table and the page
// give it.
#define IDS_SCALE_ILLEGAL 10001
#define IDS_COPIES_ILLEGAL 10002
#define IDS_DEVICE_NOT_EXIST 10008
#define IDS_STORED_ILLEGAL 10011
#define IDS_MERGE_ILLEGAL 10009
#define IDS_DUPLEX_ON 10019
#define IDS_MARGIN_ILLEGAL 10021
#define IDS_MAINTENANCE_DELETE 10016
#define IDS_STAMP_DELETE 10029
#define IDS_STAMP_BUFFER_FULL 10030
#define IDS_FREE_SIZE_ILLEGAL 10022
#define IDS_PRINT_SIZE_ILLEGAL 10003
#define IDS_RESOLUTION_SIZE_OVER 10044
#define IDS_NUP_ON 10055
#define IDS_OVERLAY_BUFFER_FULL 10061
#define IDS_OVERLAY_SAVE_FULL 10062
#define IDS_OVERLAY_STAMP 10058
#define IDS_OVERLAY_ILLEGAL 10059
#define IDS_FACE_DOWN_ON 10035
#define IDS_DRY_TIME_ILLEGAL 10063
#define IDS_SOURCE_MANUAL 10064
#define IDS_PAPER_CUSTOM_SIZE 752
#define IDS_OUTPUT_CUSTOM_SIZE 753
#define IDS_STATUS_QUERYING 7001

// The paper preview's texts: the regional fits of the output size and the paper source; the titles
// of the stamp dialogs when a stamp is edited; the refusal to delete a built-in stamp.
#define IDS_FIT_LETTER_REGION 38
#define IDS_FIT_A4_REGION 39
#define IDS_FIT_A3_REGION 27356
#define IDS_FIT_LEDGER_REGION 27357
#define IDS_PREVIEW_SOURCE_TRAY 754
#define IDS_PREVIEW_SOURCE_MANUAL 755
#define IDS_TITLE_EDIT_TEXT_STAMP 5005
#define IDS_TITLE_EDIT_IMAGE_STAMP 5006
#define IDS_TITLE_EDIT_OVERLAY 5007
#define IDS_STAMP_BUILT_IN 10041
// The options pages: the print-area warning, the size-fit caption of the initial settings by region
// and the timer button of a driver type that prints through a timer.
#define IDS_PRINT_AREA_WARNING 10056
#define IDS_FIT_LETTER_CAPTION 565
#define IDS_FIT_A4_CAPTION 27395
#define IDS_TIMER_BUTTON 27351
// The timer dialog's title for the printers of driver type 1.
#define IDS_TIMER_TITLE 27352
// The name of the user quality kept for the application API.
#define IDS_API_QUALITY_NAME 13001
// The texts of Boolean values, the undefined stamp, the notices of the preset refresh and the refusal
// of a settings file.
#define IDS_VALUE_ON 370
#define IDS_VALUE_OFF 371
#define IDS_STAMP_UNDEFINED 96
#define IDS_PRESETS_REFRESHED 7004
#define IDS_PRESETS_DROPPED 10017
#define IDS_SETTINGS_FILE_REFUSED 10023
// Strings of the sheet's preset-save button and its messages.
#define IDS_SAVE_AS_PRESET 372
#define IDS_SAVE_PRESET 373
#define IDS_PRESET_READ_ONLY 10024
#define IDS_PRESET_NO_NAME 10031
#define IDS_PRESET_OVERWRITE 10032
#define IDS_FILE_UNUSABLE 10043
// The file dialogs of the pages: titles, filters and the checks' messages.
#define IDS_FILE_READ_ONLY 374
#define IDS_FILE_LISTED 375
#define IDS_FILTER_SETTINGS 376
#define IDS_FILTER_BITMAP 377
#define IDS_FILTER_OVERLAY 433
#define IDS_SHEET_USER_QUALITY 5001
#define IDS_TITLE_OPEN_SETTINGS 5002
#define IDS_TITLE_SETTINGS_FILE 5003
#define IDS_TITLE_PICK_BITMAP 5004
#define IDS_TITLE_NAME_OVERLAY 5008
#define IDS_TITLE_PICK_OVERLAY 5009
#define IDS_TITLE_SAVE_SETTINGS 5010
#define IDS_ADD_SETTINGS_EXTENSION 10025
#define IDS_FILE_OVERWRITE 10026
#define IDS_FILE_NOT_FOUND 10027
#define IDS_FILE_DELETE 10028
#define IDS_TOO_MANY_PRESETS 10049
#define IDS_ADD_OVERLAY_EXTENSION 10060
// The save-preset dialog's proposed name and the refusal of a name another preset carries.
#define IDS_PRESET_COPY_OF 564
#define IDS_PRESET_NAME_TAKEN 10052
// The HTML manual that cannot be opened.
#define IDS_NO_MANUAL 10065
// A name (of a preset, stamp, overlay or custom paper size), a stamp's text and the header and
// footer's text with characters the machine's code page cannot store, a text of the job with
// characters the printer cannot print, and one with a double quote or control character its quoted
// value cannot carry.
#define IDS_PRESET_NAME_NOT_STORABLE 10066
#define IDS_STAMP_TEXT_NOT_STORABLE 10067
#define IDS_HEADER_TEXT_NOT_STORABLE 10068
#define IDS_TEXT_NOT_PRINTABLE 10069
#define IDS_TEXT_BREAKS_JOB_LINE 10070

// The page-number forms with words (page_form_strings.rc): in the language DLLs and the help-named DLL.
#define IDS_PAGE_FORM_NUMBER 27392
#define IDS_PAGE_FORM_NUMBER_OF 27393
#define IDS_PAGE_FORM_SLASHED 27394

// The status dialog and its message control.
#define IDD_DLG_STATUS 4000
#define IDC_STATUS_MESSAGE 5005

// The pictures of the common-bitmap DLL (6001-30000) take their ids from the picture list
// (src/code32/common/model_tables/picture_list.inc); common_pictures.rc is generated from it.

// The property sheets' icon (sheet_icon.rc, generated with the pictures).
#define IDI_SHEET 64082

// The hand cursors of the page controls, normal and pressed.
#define IDC_HAND 8000
#define IDC_HAND_PRESSED 8001

#include "control_strings_a_ids.h"
#include "control_strings_b_ids.h"
#include "option_strings_ids.h"
#include "summary_strings_ids.h"
