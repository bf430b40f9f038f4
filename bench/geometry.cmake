add_executable(bench_geometry ${CMAKE_CURRENT_LIST_DIR}/geometry_castword.cpp)
target_link_libraries(bench_geometry PRIVATE relcam_geometry benchmark::benchmark_main)
