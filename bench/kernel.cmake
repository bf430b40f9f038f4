add_executable(bench_kernel ${CMAKE_CURRENT_LIST_DIR}/kernel_gif.cpp)
target_link_libraries(bench_kernel PRIVATE relcam_kernel benchmark::benchmark_main)
