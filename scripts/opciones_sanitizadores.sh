# Sourced: the sanitizers' options for every run of what build-asan/ holds.
# QtWebEngine frees some objects of its own through a base of another size
# (new-delete-type-mismatch inside Chromium's code); Qt and the system
# libraries keep allocations until exit, so leaks are not looked for.
export ASAN_OPTIONS="new_delete_type_mismatch=0:detect_leaks=0:abort_on_error=0:halt_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
