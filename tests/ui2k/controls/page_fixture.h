// A page of the sample printer's document sheet opened on a context of its own: the page's dialog is
// made from its template in the language resource DLL, each control gets its window and compiled
// item and is attached to its kind, and the dialog routes commands and other messages to the
// controls as a page dialog does (commands, drawing, scrolling and notifications). Counts the
// WM_PAINT requests the page receives.
#pragma once

#include <gtest/gtest.h>

#include "common/availability/control_state.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "common/rules/rules_items.h"
#include "common/fixtures/sample_context_fixture.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_control.h"
#include "platform/windows/window_input.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/control_kinds.h"

namespace tavl::test {

class OpenPage : public SampleContext {
protected:
    void TearDown() override {
        machine::DestroyThreadWindows();
        SampleContext::TearDown();
    }

    // Opens the page and makes it the context's current page.
    PageRecord* Open(uint16_t pageId) {
        page_ = FindPage(context_, pageId);
        if (!page_) return nullptr;
        context_->currentPageId = pageId;
        current_ = this;
        HMODULE language = LoadLanguageResourceDll(context_);
        EXPECT_NE(language, nullptr);
        // A page is a child window: its sheet stands behind it.
        HWND sheet = CreateWindowExW(0, WC_DIALOG, u"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        HWND window = CreateDialogParamW(language, MAKEINTRESOURCEW(pageId), sheet, PageProc, 0);
        EXPECT_NE(window, nullptr) << GetLastError();
        if (!window) return nullptr;
        page_->window = window;
        // The page dialog keeps its context where the controls' shared procedure finds it.
        SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(context_));
        // Settings and items are bound as the page dialog binds them, once per context.
        InitPageControls(context_, page_);
        for (uint16_t i = 0; i < page_->controlCount; ++i) {
            ControlRecord& control = page_->controls[i];
            control.window = GetDlgItem(window, control.controlId);
            control.previousWindowProc = 0;
            AttachControl(context_, page_, &control);
        }
        return page_;
    }
    ControlRecord& Control(uint16_t controlId) {
        ControlRecord* control = FindControl(context_, page_, controlId);
        EXPECT_NE(control, nullptr) << controlId;
        return *control;
    }
    // Delivers the posted messages; the WM_PAINT requests the page received since the last call.
    int TakePaints() {
        machine::PumpMessages();
        const int paints = paints_;
        paints_ = 0;
        return paints;
    }

    PageRecord* page_ = nullptr;
    int paints_ = 0;

private:
    static INT_PTR PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        OpenPage* self = current_;
        if (!self || !self->page_ || self->page_->window != window) return FALSE;
        PageRecord* page = self->page_;
        if (message == WM_PAINT) {
            ++self->paints_;
            return TRUE;
        }
        for (uint16_t i = 0; i < page->controlCount; ++i) {
            ControlRecord* control = &page->controls[i];
            if (!control->window) continue;
            if (message == WM_COMMAND) {
                if (HandleControlCommand(self->context_, page, control, wParam, lParam)) return TRUE;
            } else if (message == WM_DRAWITEM) {
                if (wParam == control->controlId &&
                    DispatchControlMessage(self->context_, page, control, message, wParam, lParam))
                    return TRUE;
            } else if (message == WM_HSCROLL || message == WM_VSCROLL || message == WM_NOTIFY) {
                if (DispatchControlMessage(self->context_, page, control, message, wParam, lParam)) return TRUE;
            }
        }
        return FALSE;
    }
    static inline OpenPage* current_ = nullptr;
};

}  // namespace tavl::test
