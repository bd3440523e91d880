// Window styles of the page dialog templates, and the window class and style of each template class
// the control list names (page_controls.inc).
#pragma once

// Window and dialog styles (resource_ids.h defines the status dialog's own).
#define TPL_WS_CHILD 0x40000000L
#define TPL_WS_VISIBLE 0x10000000L
#define TPL_WS_DISABLED 0x08000000L
#define TPL_WS_POPUP 0x80000000L
#define TPL_WS_CAPTION 0x00C00000L
#define TPL_WS_BORDER 0x00800000L
#define TPL_WS_SYSMENU 0x00080000L
#define TPL_WS_VSCROLL 0x00200000L
#define TPL_WS_GROUP 0x00020000L
#define TPL_WS_TABSTOP 0x00010000L
#define TPL_DS_3DLOOK 0x0004L
#define TPL_DS_MODALFRAME 0x0080L
#define TPL_DS_CONTROL 0x0400L

// The three kinds of page template.
#define TPL_PAGE_STYLE_SHEET (TPL_WS_CHILD | TPL_WS_DISABLED | TPL_WS_CAPTION | TPL_DS_3DLOOK)
#define TPL_PAGE_STYLE_DIALOG (TPL_WS_POPUP | TPL_WS_CAPTION | TPL_WS_SYSMENU | TPL_DS_MODALFRAME | TPL_DS_3DLOOK)
#define TPL_PAGE_STYLE_FILE (TPL_WS_POPUP | TPL_WS_CAPTION | TPL_WS_SYSMENU | TPL_DS_MODALFRAME | TPL_DS_3DLOOK)

// Every control is a visible child. A control that takes the focus starts a group of its own, so
// that a radio group before it ends there.
#define TPL_CONTROL (TPL_WS_CHILD | TPL_WS_VISIBLE)
#define TPL_FOCUSABLE (TPL_CONTROL | TPL_WS_GROUP | TPL_WS_TABSTOP)

// Template classes: the window class and the style of a control.
#define TPL_CLASS_LABEL "Static"
#define TPL_STYLE_LABEL (TPL_CONTROL | 0x0000L)                       /* SS_LEFT */
/* A label that ends where the control under it ends (the right end of a slider). */
#define TPL_CLASS_RIGHTLABEL "Static"
#define TPL_STYLE_RIGHTLABEL (TPL_CONTROL | 0x0002L)                  /* SS_RIGHT */
#define TPL_CLASS_FRAME "Static"
#define TPL_STYLE_FRAME (TPL_CONTROL | 0x0012L)                       /* SS_ETCHEDFRAME */
#define TPL_CLASS_PICTURE "Static"
#define TPL_STYLE_PICTURE (TPL_CONTROL | 0x010DL)                     /* SS_OWNERDRAW | SS_NOTIFY */
#define TPL_CLASS_GROUP "Button"
#define TPL_STYLE_GROUP (TPL_CONTROL | 0x0007L)                       /* BS_GROUPBOX */
#define TPL_CLASS_BUTTON "Button"
#define TPL_STYLE_BUTTON (TPL_FOCUSABLE | 0x0000L)     /* BS_PUSHBUTTON */
/* The dialog's default button: Enter presses it. */
#define TPL_CLASS_DEFBUTTON "Button"
#define TPL_STYLE_DEFBUTTON (TPL_FOCUSABLE | 0x0001L)  /* BS_DEFPUSHBUTTON */
#define TPL_CLASS_OWNERBUTTON "Button"
#define TPL_STYLE_OWNERBUTTON (TPL_FOCUSABLE | 0x000BL) /* BS_OWNERDRAW */
/* An owner-drawn button whose face shows "...": the row's box is one line holding the row's text as
   a label (no id of its own), then the small button at the line's right end. */
#define TPL_CLASS_DOTSBUTTON "Button"
#define TPL_STYLE_DOTSBUTTON TPL_STYLE_OWNERBUTTON
#define TPL_DOTS_WIDTH 16
#define TPL_DOTS_GAP 4
#define TPL_DOTS_LABEL_DROP 3
#define TPL_DOTS_LABEL_HEIGHT 8
#define TPL_NO_ID -1
/* A value text under a caption of its own: the row's box is one line holding the row's text as a
   label (no id of its own), then the static that shows the value, which the driver fills. */
#define TPL_CLASS_VALUETEXT "Static"
#define TPL_STYLE_VALUETEXT TPL_STYLE_LABEL
#define TPL_VALUE_CAPTION_WIDTH 64
#define TPL_CLASS_CHECK "Button"
#define TPL_STYLE_CHECK (TPL_FOCUSABLE | 0x0003L)      /* BS_AUTOCHECKBOX */
/* The first radio button of a group starts it and takes the tab stop; the others follow it. */
#define TPL_CLASS_RADIOGROUP "Button"
#define TPL_STYLE_RADIOGROUP (TPL_CONTROL | TPL_WS_GROUP | TPL_WS_TABSTOP | 0x0009L) /* BS_AUTORADIOBUTTON */
#define TPL_CLASS_RADIO "Button"
#define TPL_STYLE_RADIO (TPL_CONTROL | 0x0009L)                       /* BS_AUTORADIOBUTTON */
#define TPL_CLASS_COMBO "ComboBox"
#define TPL_STYLE_COMBO (TPL_FOCUSABLE | TPL_WS_VSCROLL | 0x0003L) /* CBS_DROPDOWNLIST */
#define TPL_CLASS_OWNERCOMBO "ComboBox"
/* CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS */
#define TPL_STYLE_OWNERCOMBO (TPL_FOCUSABLE | TPL_WS_VSCROLL | 0x0213L)
#define TPL_CLASS_LIST "ListBox"
/* LBS_NOTIFY | LBS_NOINTEGRALHEIGHT */
#define TPL_STYLE_LIST (TPL_FOCUSABLE | TPL_WS_VSCROLL | TPL_WS_BORDER | 0x0101L)
#define TPL_CLASS_OWNERLIST "ListBox"
/* LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT */
#define TPL_STYLE_OWNERLIST (TPL_FOCUSABLE | TPL_WS_VSCROLL | TPL_WS_BORDER | 0x0151L)
#define TPL_CLASS_EDIT "Edit"
#define TPL_STYLE_EDIT (TPL_FOCUSABLE | TPL_WS_BORDER | 0x0080L) /* ES_AUTOHSCROLL */
#define TPL_CLASS_SUMMARY "Edit"
/* a read-only text of several lines: ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY */
#define TPL_STYLE_SUMMARY (TPL_FOCUSABLE | TPL_WS_VSCROLL | TPL_WS_BORDER | 0x0844L)
#define TPL_CLASS_VSCROLL "ScrollBar"
#define TPL_STYLE_VSCROLL (TPL_CONTROL | 0x0001L)                     /* SBS_VERT */
#define TPL_CLASS_HSCROLL "ScrollBar"
#define TPL_STYLE_HSCROLL (TPL_FOCUSABLE | 0x0000L)    /* SBS_HORZ */
#define TPL_CLASS_TRACKBAR "msctls_trackbar32"
#define TPL_STYLE_TRACKBAR (TPL_FOCUSABLE | 0x0000L)  /* TBS_HORZ */
#define TPL_CLASS_TAB "SysTabControl32"
#define TPL_STYLE_TAB (TPL_FOCUSABLE | 0x0000L)        /* a row of tabs */
#define TPL_CLASS_TREE "SysTreeView32"
/* TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT */
#define TPL_STYLE_TREE (TPL_FOCUSABLE | TPL_WS_BORDER | 0x0007L)
