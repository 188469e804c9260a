/*
 * Asks the browser about layout, density and visibility, and passes messages back to the page. The
 * EM_JS functions hold the JavaScript; the WebPage methods wrap them and convert units. Nothing is
 * cached, so each call reads the page's present state.
 */
#include "engine/platform/web/WebPage.h"

#include <emscripten.h>

// The page side of these lives in app/web/index.html (window.corvanePage); without one (a page
// of someone else's), the answers fall back to the canvas and the window themselves.
// clang-format off
EM_JS(int, corvane_page_canvas_width, (), {
  var canvas = Module['canvas'];
  return canvas ? Math.max(1, Math.round(canvas.getBoundingClientRect().width)) : window.innerWidth;
});
// Rounded to whole CSS pixels and at least 1, so a collapsed canvas does not report a height of
// zero.
EM_JS(int, corvane_page_canvas_height, (), {
  var canvas = Module['canvas'];
  return canvas ? Math.max(1, Math.round(canvas.getBoundingClientRect().height)) : window.innerHeight;
});
EM_JS(double, corvane_page_pixel_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(int, corvane_page_coarse_pointer, (), {
  return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
});
// The argument is a flag: 0 reads the top inset, anything else the bottom one.
EM_JS(double, corvane_page_inset, (int bottom), {
  var page = window['corvanePage'];
  return page && page.safeAreaInsets ? page.safeAreaInsets()[bottom ? 'bottom' : 'top'] : 0;
});
EM_JS(int, corvane_page_hidden, (), { return document.hidden ? 1 : 0; });
EM_JS(void, corvane_page_fail, (const char* message), {
  var text = UTF8ToString(message);
  var page = window['corvanePage'];
  if (page && page.showFailure) page.showFailure(text); else alert(text);
});
EM_JS(void, corvane_page_ready, (), {
  var page = window['corvanePage'];
  if (page && page.ready) page.ready();
});
// clang-format on

namespace Engine {

namespace {

constexpr float PHONE_DPI_PER_CSS_INCH = 160.0f;
constexpr float DESKTOP_DPI_PER_CSS_INCH = 96.0f;

}  // namespace

std::pair<int, int> WebPage::CanvasSize() { return {corvane_page_canvas_width(), corvane_page_canvas_height()}; }

float WebPage::DevicePixelRatio() { return static_cast<float>(corvane_page_pixel_ratio()); }

// The pointer type picks the base: a coarse pointer at ratio 3 gives 160 * 3 = 480, a fine one at
// ratio 1.5 gives 96 * 1.5 = 144.
float WebPage::Dpi() {
  float perCssInch = corvane_page_coarse_pointer() != 0 ? PHONE_DPI_PER_CSS_INCH : DESKTOP_DPI_PER_CSS_INCH;
  return perCssInch * DevicePixelRatio();
}

std::pair<int, int> WebPage::SafeAreaBands() {
  float ratio = DevicePixelRatio();
  // Adding 0.5 before the cast rounds to the nearest pixel: an inset of 47 at ratio 2.5 is 117.5
  // and becomes 118.
  return {static_cast<int>(corvane_page_inset(0) * ratio + 0.5), static_cast<int>(corvane_page_inset(1) * ratio + 0.5)};
}

bool WebPage::IsHidden() { return corvane_page_hidden() != 0; }

void WebPage::ShowFailure(const std::string& message) { corvane_page_fail(message.c_str()); }

void WebPage::ReportReady() { corvane_page_ready(); }

}  // namespace Engine
