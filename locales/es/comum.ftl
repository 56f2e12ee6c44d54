### Mensagens comuns do Quorix Mail Repair: etapas do diário, erros da
### conferência do original e a pasta de saída.

## Etapas do diário

etapa-inicio = inicio
etapa-diagnostico = diagnóstico
etapa-reparo = reparación
etapa-validacao = validación
etapa-fim = fin
etapa-extracao = extracción

## Conferência do original

erro-nao-encontrado = archivo no encontrado: { $caminho }
erro-nao-e-arquivo = no es un archivo: { $caminho }
erro-leitura = error de lectura: { $erro }
erro-original-mudou = el original cambió durante el trabajo (SHA-256 { $antes } -> { $depois })

## Pastas

pasta-reparados = Reparados
