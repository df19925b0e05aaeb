local InTable = ...
local OutTable = {}
local DebugMessage = ''
LogicValue = InTable['1_Logic']
NumericValue = InTable['3_Numeric']
BinaryValue = InTable['5_Binary']
OutTable['1_Logic'] = LogicValue;
OutTable['3_Numeric'] = NumericValue;
OutTable['5_Binary'] = BinaryValue;
return OutTable, DebugMessage;
--bytes--
 ab c
