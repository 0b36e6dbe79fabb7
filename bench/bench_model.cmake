tarvell_add_benchmark(bench_model
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_model.cpp
    LIBRARIES tarvell_model)
