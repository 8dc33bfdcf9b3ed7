# The course archive's benchmark: storing, pooling and listing courses in an SQLite file and
# on a local PostgreSQL server it starts. Include from bench/CMakeLists.txt.
add_executable(archive_bench ${CMAKE_CURRENT_LIST_DIR}/archive_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleTable.cpp)
target_link_libraries(archive_bench PRIVATE
  quendral_archive quendral_test_core quendral_test_postgres)
set_target_properties(archive_bench PROPERTIES AUTOMOC OFF)
