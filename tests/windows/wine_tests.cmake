# Wine's prefix and server, made once before the other tests: without a
# running server each test would start its own, and Wine's background
# processes would hold CTest's output pipe open.
add_test(NAME wine.prefix COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_prefix.sh ${QORVAN_WINEPREFIX})
set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 120)

qorvan_tests_need_wine()
