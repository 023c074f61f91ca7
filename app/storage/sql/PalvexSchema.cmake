# The database scripts for every target that needs real tables, also without the
# program (the device library's tests):
#   include(${PROJECT_SOURCE_DIR}/app/storage/sql/PalvexSchema.cmake)
# PALVEX_NEW_DATABASE_SQL   one script that makes a new database at the current version
#                           (template followed by every upgrade section)
# PALVEX_CONNECTION_SQL     the statements to run on every connection
# PALVEX_DATABASE_VERSION   the version that script ends at

set(PALVEX_DATABASE_VERSION 1.0.46)
set(PALVEX_SQL_DIR ${CMAKE_CURRENT_LIST_DIR})
set(PALVEX_CONNECTION_SQL ${PALVEX_SQL_DIR}/connection.sql)
set(PALVEX_NEW_DATABASE_SQL ${CMAKE_BINARY_DIR}/sql/new_database.sql)

file(READ ${PALVEX_SQL_DIR}/template.sql palvex_template_sql)
file(READ ${PALVEX_SQL_DIR}/upgrade.sql palvex_upgrade_sql)
file(WRITE ${PALVEX_NEW_DATABASE_SQL} "${palvex_template_sql}\n${palvex_upgrade_sql}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PALVEX_SQL_DIR}/template.sql ${PALVEX_SQL_DIR}/upgrade.sql)
