if(TARGET relcam_window)
  add_executable(bench_window ${CMAKE_CURRENT_LIST_DIR}/window_surface.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/window_live_frames.cpp)
  target_link_libraries(bench_window PRIVATE relcam_window benchmark::benchmark)
endif()
