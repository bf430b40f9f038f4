add_executable(bench_experiment ${CMAKE_CURRENT_LIST_DIR}/experiment_render.cpp)
target_link_libraries(bench_experiment PRIVATE relcam_experiment benchmark::benchmark_main)
# The benchmark replaces operator new and delete (to count allocations) with malloc and free,
# which gcc takes for a mismatch where it inlines them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(bench_experiment PRIVATE -Wno-mismatched-new-delete)
endif()

add_executable(bench_film ${CMAKE_CURRENT_LIST_DIR}/experiment_film.cpp)
target_link_libraries(bench_film PRIVATE relcam_experiment benchmark::benchmark_main)

# One frame of the web page's scenes on one thread; the WebAssembly build has the same program
# (web/CMakeLists.txt), and bench/web.sh runs the two side by side.
add_executable(bench_web_frame ${CMAKE_CURRENT_LIST_DIR}/web_frame.cpp)
target_link_libraries(bench_web_frame PRIVATE relcam_live)
