# The browser test: the page built by the web preset, played in Debian's chromium with playwright-core.
# It runs only where chromium and emscripten are installed (scripts/install-web-deps), else it is
# reported as skipped, saying why.
add_test(NAME web_browser
  COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/web/run-browser-test" "${CMAKE_CURRENT_BINARY_DIR}/web.png")
set_tests_properties(web_browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1800 RUN_SERIAL TRUE)
