# The browser test: the page built by the web preset, played in Debian's chromium with playwright-core
# (browser.test.mjs, app.test.mjs). `make test` installs chromium and emscripten; without them the test
# fails, saying what is missing, unless EMBERISLE_SKIP_BROWSER=1 asked to skip it.
add_test(NAME web_browser
  COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/web/run-browser-test" "${CMAKE_CURRENT_BINARY_DIR}/web.png")
set_tests_properties(web_browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1800 RUN_SERIAL TRUE)

# The page's static server and its compressed copies; needs only Debian's python3 (skipped without its
# brotli module).
find_program(EMBERISLE_TEST_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(EMBERISLE_TEST_PYTHON)
  add_test(NAME web_serve
    COMMAND "${EMBERISLE_TEST_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/web/ServeWebTest.py" "${PROJECT_SOURCE_DIR}/scripts/serve-web")
  set_tests_properties(web_serve PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()
