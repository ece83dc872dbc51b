// code built as text
execute_string("x = 5; show_message('done')");
execute_string('global.' + argument0 + ' = "' + argument1 + '"');
str = 'She said "it' + "'" + 's fine"';
variable_global_set("level_" + string(n), 0);
if variable_local_exists("hp") then hp = hp else hp = 100
