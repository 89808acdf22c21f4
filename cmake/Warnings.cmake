# One set of warning flags for every target of ours, locally and in CI.
add_library(vintrel_warnings INTERFACE)
target_compile_options(vintrel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
if(VINTREL_WERROR)
  target_compile_options(vintrel_warnings INTERFACE -Werror)
endif()
target_compile_definitions(vintrel_warnings INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_USE_QSTRINGBUILDER)

if(VINTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VINTREL_FUZZ)
  # Coverage for the fuzzer in every library; only fuzz targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
