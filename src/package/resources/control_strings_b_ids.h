// String ids of the hint pop-ups of the controls of the sub-dialogs (rotation, unit, custom sizes,
// scale, stamps, overlay, margin and header/footer, timer, gamma, job stacker): 45000-49999. The
// control list (page_controls.inc) names them by number; control_strings_b_us.rc and
// control_strings_b_jp.rc hold their texts.
#pragma once

// Rotation dialog.
#define IDS_HINT_ROTATE_180 45000

// Unit dialog.
#define IDS_HINT_UNIT_MILLIMETERS 45010
#define IDS_HINT_UNIT_INCHES 45011

// Custom paper size dialogs.
#define IDS_HINT_CUSTOM_SIZE_PORTRAIT 45020
#define IDS_HINT_CUSTOM_SIZE_LANDSCAPE 45021
#define IDS_HINT_CUSTOM_SIZE_LENGTH 45022
#define IDS_HINT_CUSTOM_SIZE_WIDTH 45023
#define IDS_HINT_CUSTOM_SIZE_NAME 45024

// Scale dialog.
#define IDS_HINT_SCALE_LENGTH 45030
#define IDS_HINT_SCALE_WIDTH 45031

// Text and image stamp dialogs.
#define IDS_HINT_STAMP_TILING 45040
#define IDS_HINT_STAMP_OPAQUE 45041
#define IDS_HINT_STAMP_SELECTED_PAGES 45042
#define IDS_HINT_STAMP_ORIGINAL_PAGES 45043
#define IDS_HINT_STAMP_NAME 45044
#define IDS_HINT_STAMP_TEXT 45045
#define IDS_HINT_STAMP_DENSITY 45046
#define IDS_HINT_STAMP_TEXT_SIZE 45047
#define IDS_HINT_STAMP_ANGLE 45048
#define IDS_HINT_STAMP_IMAGE_FILE 45049
#define IDS_HINT_STAMP_IMAGE_SIZE 45050

// Overlay dialog.
#define IDS_HINT_OVERLAY_IN_FRONT 45060
#define IDS_HINT_OVERLAY_SELECTED_PAGES 45061
#define IDS_HINT_OVERLAY_NAME 45062
#define IDS_HINT_OVERLAY_FILE 45063

// Margin, header and footer dialogs.
#define IDS_HINT_HEADER_SIZE 45070
#define IDS_HINT_HEADER_ORIGINAL_PAGES 45071
#define IDS_HINT_HEADER_DATE 45072
#define IDS_HINT_HEADER_PAGE 45073
#define IDS_HINT_HEADER_TEXT 45074
#define IDS_HINT_HEADER_TEXT_INPUT 45075
#define IDS_HINT_MARGIN_LEFT_RIGHT 45076
#define IDS_HINT_MARGIN_TOP_BOTTOM 45077
#define IDS_HINT_MARGIN_FRONT 45078
#define IDS_HINT_MARGIN_BACK 45079

// Drying timer dialog.
#define IDS_HINT_DRYING_TIMER 45090
#define IDS_HINT_DRYING_TIME 45091

// Printer gamma dialog.
#define IDS_HINT_GAMMA_CYAN 45100
#define IDS_HINT_GAMMA_MAGENTA 45101
#define IDS_HINT_GAMMA_YELLOW 45102
#define IDS_HINT_GAMMA_BLACK 45103

// Job stacker dialog.
#define IDS_HINT_JOB_STACKER_NAME 45110
