{
  // old style: the whole script in one block
  if (argument0 > argument1) return argument0
  return argument1
}
