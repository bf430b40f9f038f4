# CastRayAtWord is the tests' ray-by-ray reference cast; its source is compiled in here, so the
# benchmark builds without the tests.
add_executable(bench_geometry ${CMAKE_CURRENT_LIST_DIR}/geometry_castword.cpp
    ${PROJECT_SOURCE_DIR}/tests/geometry/reference_casts.cpp)
target_include_directories(bench_geometry PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_geometry PRIVATE relcam_geometry benchmark::benchmark_main)
