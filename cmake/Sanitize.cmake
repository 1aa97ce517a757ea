# -DPOOL_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, for the
# sanitizer run of CI (scripts/sanitize.sh). Any report is fatal, so a test that trips one fails.
option(POOL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(POOL_SANITIZE)
    # No vptr check: it needs the type info of every class a library names, even of one only a higher
    # layer defines, and the layered static libraries don't link that way.
    set(POOL_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    # GCC's flow analysis under ASan reports uninitialised reads that the plain build proves impossible
    # (std::variant moves in particular); the sanitizer itself checks memory at run time.
    add_compile_options(${POOL_SANITIZE_FLAGS} -Wno-maybe-uninitialized)
    add_link_options(${POOL_SANITIZE_FLAGS})
endif()
